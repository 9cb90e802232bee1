
</main>

  <?php get_template_part('template-parts/footer'); ?>

  <?php get_template_part('template-parts/scripts'); ?>
  <?php wp_footer(); ?>
</body>
</html>
