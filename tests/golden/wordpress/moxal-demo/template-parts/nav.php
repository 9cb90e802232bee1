<header class="site-header">
    <div class="container site-header__inner">
      <a class="brand" href="/">
        <img src="<?php echo esc_url(get_template_directory_uri() . '/assets/img/logo.svg'); ?>" alt="" width="28" height="28"/>
        <span>Northlight</span>
      </a>
      <nav class="site-nav" aria-label="Main">
        <ul class="site-nav__list">
<?php
if ( has_nav_menu('primary') ) {
  wp_nav_menu(array(
    'theme_location' => 'primary',
    'container' => false,
    'items_wrap' => '%3$s',
    'walker' => new Moxal_Bootstrap_Nav_Walker(),
  ));
}
echo moxal_nav_cta_html(null, null);
?>

</ul>
      </nav>
      <button class="nav-toggle" type="button" aria-expanded="false" aria-label="Open menu">Menu</button>
    </div>
  </header>