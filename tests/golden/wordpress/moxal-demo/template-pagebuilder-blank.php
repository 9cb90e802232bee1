<?php
/*
Template Name: Page Builder (Blank)
*/
?>
<!doctype html>
<html <?php language_attributes(); ?>>
<head>
  <meta charset="<?php bloginfo('charset'); ?>">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <?php wp_head(); ?>
</head>
<body <?php body_class(); ?>>
  <?php echo apply_filters('the_content', get_the_content()); ?>
  <?php wp_footer(); ?>
</body>
</html>
