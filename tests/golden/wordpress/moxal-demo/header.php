<!doctype html>
<html lang="en">
<?php get_template_part('template-parts/head'); ?>
<body>
  <?php get_template_part('template-parts/nav'); ?>

  <main id="content">
