<?php get_header(); ?>
<div class="container">
      <article class="post">
        <header class="post__header">
          <p class="eyebrow"><?php echo get_the_category_list(', '); ?></p>
          <h1 class="post__title"><?php echo esc_html(get_the_title()); ?></h1>
          <p class="post__meta"><time><?php echo esc_html(get_the_date('F j, Y')); ?></time> · <span><?php echo esc_html(get_the_author_meta('display_name')); ?></span></p>
        </header>
        <div class="post__body prose"><figure class="post__cover">
            <img src="<?php echo esc_url(get_the_post_thumbnail_url(null, 'full')); ?>" alt="" width="160" height="90"/>
          </figure>
<?php echo apply_filters('the_content', get_the_content()); ?>
<aside class="post__share">
            <p>Enjoyed this? Write to us at <a href="mailto:hello@northlight.example">hello@northlight.example</a>.</p>
          </aside></div>
        <a class="post__back" href="/blog/">← All notes</a>
      </article>
    </div>
<?php get_sidebar(); ?>
<?php get_footer(); ?>
