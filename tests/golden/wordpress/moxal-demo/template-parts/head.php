<head>
  <meta charset="utf-8"/>
  <meta name="viewport" content="width=device-width, initial-scale=1"/>
  <meta name="description" content="Northlight is a small design studio writing about type, colour and calm interfaces."/>
  <link rel="preload" href="<?php echo esc_url(get_template_directory_uri() . '/assets/fonts/northlight-sans.ttf'); ?>" as="font" type="font/ttf" crossorigin=""/>
  <link rel="stylesheet" href="<?php echo esc_url(get_template_directory_uri() . '/assets/css/site.css'); ?>"/>
  <link rel="icon" href="<?php echo esc_url(get_template_directory_uri() . '/assets/img/logo.svg'); ?>" type="image/svg+xml"/>
  <?php wp_head(); ?>
</head>