<?php
/*
Template Name: Page Builder (Header/Footer)
*/
?>
<?php get_header(); ?>
<?php echo apply_filters('the_content', get_the_content()); ?>
<?php get_footer(); ?>
