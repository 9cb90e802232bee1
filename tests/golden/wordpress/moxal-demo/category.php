<?php get_header(); ?>
<div class="container journal">
      <header class="page__header">
        <p class="eyebrow">Journal</p>
        <h1 class="page__title"><?php echo esc_html(( is_category() ? single_cat_title('', false) : ( is_post_type_archive() ? post_type_archive_title('', false) : ( ( is_home() && get_option('page_for_posts') ) ? get_the_title(get_option('page_for_posts')) : 'Journal' ) ) )); ?></h1>
        <p class="page__lead">Essays and working notes on type, colour and interface detail.</p>
      </header>

      <div class="post-list">
<?php global $wp_query; $moxal_query_blog = $wp_query; if ( $moxal_query_blog->have_posts() ) : while ( $moxal_query_blog->have_posts() ) : $moxal_query_blog->the_post(); ?>
<article class="post-row">
          <img class="post-row__thumb" src="<?php echo esc_url(get_the_post_thumbnail_url(null, 'full')); ?>" alt="" width="120" height="75"/>
          <div>
            <h2 class="post-row__title"><a href="<?php echo esc_url(get_permalink()); ?>"><span><?php echo esc_html(get_the_title()); ?></span></a></h2>
            <p class="post-row__meta"><time><?php echo esc_html(get_the_date('F j, Y')); ?></time> · <span><?php echo esc_html(get_the_author_meta('display_name')); ?></span></p>
            <div class="post-row__excerpt"><?php echo get_the_excerpt(); ?></div>
          </div>
        </article>
<?php endwhile; endif; wp_reset_postdata(); ?>
</div>

      <?php get_template_part('template-parts/pagination'); ?>
    </div>
<?php get_sidebar(); ?>
<?php get_footer(); ?>
