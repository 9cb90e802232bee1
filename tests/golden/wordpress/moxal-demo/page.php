<?php get_header(); ?>
<div class="container page">
      <header class="page__header">
        <h1 class="page__title"><?php echo esc_html(get_the_title()); ?></h1>
      </header>
      <div class="prose">
<?php echo apply_filters('the_content', get_the_content()); ?>
</div>
      <?php get_template_part('template-parts/sidebar'); ?>
    </div>
<?php get_footer(); ?>
