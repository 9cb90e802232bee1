<footer class="site-footer">
    <div class="container site-footer__inner">
      <p>© 2025 Northlight Studio. Set in Northlight Sans.</p>
      <nav aria-label="Footer">
<?php
if ( has_nav_menu('footer') ) {
  wp_nav_menu(array(
    'theme_location' => 'footer',
    'container' => false,
    'items_wrap' => '%3$s',
    'walker' => new Moxal_Bootstrap_Nav_Walker(),
  ));
}
?>

        <a href="/about/">About</a>
        <a href="/blog/">Journal</a>
        <a href="mailto:hello@northlight.example">hello@northlight.example</a>
      </nav>
    </div>
  </footer>