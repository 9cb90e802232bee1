
</main>

  <footer class="site-footer">
    <div class="container"><a href="/">← Back to Northlight</a></div>
  </footer>

  <?php get_template_part('template-parts/scripts'); ?>
  <?php wp_footer(); ?>
</body>
</html>
