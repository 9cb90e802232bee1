<?php get_header(); ?>
<section class="hero">
      <div class="container hero__inner">
        <div>
          <p class="eyebrow">Design studio · Est. 2019</p>
          <h1 class="hero__title">Quiet interfaces for loud ideas.</h1>
          <p class="hero__lead">We help small teams ship calm, readable products. This is where we write about what we learn along the way.</p>
          <a class="button" href="/blog/">Read the journal</a>
        </div>
        <img class="hero__art" src="<?php echo esc_url(get_template_directory_uri() . '/assets/img/hero.png'); ?>" alt="" width="160" height="90"/>
      </div>
    </section>

    <div class="announcement">
      <div class="container">New: our type specimen workshop opens in May. <a href="/launch/">Take a look</a>.</div>
    </div>

    <section class="container latest">
      <h2 class="section-title">Latest from the journal</h2>
      <div class="card-grid">
<?php $moxal_query_blog = new WP_Query(array('posts_per_page' => 3)); if ( $moxal_query_blog->have_posts() ) : while ( $moxal_query_blog->have_posts() ) : $moxal_query_blog->the_post(); ?>
<article class="card">
          <a class="card__media" href="<?php echo esc_url(get_permalink()); ?>">
            <img src="<?php echo esc_url(get_the_post_thumbnail_url(null, 'full')); ?>" alt="" width="120" height="75"/>
          </a>
          <div class="card__body">
            <time class="card__date"><?php echo esc_html(get_the_date('F j, Y')); ?></time>
            <h3 class="card__title"><?php echo esc_html(get_the_title()); ?></h3>
            <div class="card__excerpt"><?php echo get_the_excerpt(); ?></div>
            <a class="card__more" href="<?php echo esc_url(get_permalink()); ?>">Read more</a>
          </div>
        </article>
<?php endwhile; endif; wp_reset_postdata(); ?>
</div>
    </section>
<?php get_sidebar(); ?>
<?php get_footer(); ?>
