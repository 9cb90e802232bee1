<?php
/*
Template Name: Launch
*/
?>
<?php get_header(); ?>
<section class="landing__hero" style="background-image: url(<?php echo esc_url(get_template_directory_uri() . '/assets/img/hero.png'); ?>)">
    <div class="container">
      <p class="eyebrow">Workshop · May 2025</p>
      <h1 class="hero__title">Make a type specimen in a weekend.</h1>
      <p class="hero__lead">Two days, eight people, one printed specimen each. Bring a typeface you love or one you are drawing.</p>
      <a class="button" href="mailto:workshop@northlight.example">Reserve a place</a>
    </div>
  </section>
<section class="container landing__details">
    <div class="feature">
      <h2>Day one</h2>
      <p>Looking closely: proportions, spacing and the rhythm of a paragraph.</p>
    </div>
    <div class="feature">
      <h2>Day two</h2>
      <p>Layout and print: from a blank page to a folded specimen.</p>
    </div>
  </section>
<?php get_sidebar(); ?>
<?php get_footer('template-launch'); ?>
