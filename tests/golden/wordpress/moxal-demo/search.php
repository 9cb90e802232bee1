<?php get_header(); ?>
<div class="container search">
    <h1 class="page__title">Search the journal</h1>
    <form class="search__form" role="search" action="search.html">
      <input type="search" name="q" placeholder="Type, colour, rhythm..." aria-label="Search"/>
      <button class="button" type="submit">Search</button>
    </form>
    <ol class="search__results">
<?php if ( have_posts() ) : while ( have_posts() ) : the_post(); ?>
<li><a href="<?php echo esc_url(get_permalink()); ?>"><span><?php echo esc_html(get_the_title()); ?></span></a></li>
<?php endwhile; endif; ?><?php wp_reset_postdata(); ?>
</ol>
  </div>
<?php get_sidebar(); ?>
<?php get_footer(); ?>
