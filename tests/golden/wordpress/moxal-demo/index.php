<?php
/*
 * The last template WordPress falls back to: the current query's entries,
 * each with its title and content.
 */
get_header();
?>
<div>
  <?php if ( have_posts() ) : while ( have_posts() ) : the_post(); ?>
    <article <?php post_class(); ?>>
      <h2><a href="<?php echo esc_url(get_permalink()); ?>"><?php echo esc_html(get_the_title()); ?></a></h2>
      <?php echo apply_filters('the_content', get_the_content()); ?>
    </article>
  <?php endwhile; endif; ?>
</div>
<?php get_sidebar(); ?>
<?php get_footer(); ?>
