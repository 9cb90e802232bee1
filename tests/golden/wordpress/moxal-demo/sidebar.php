<?php
if ( is_active_sidebar('journal-sidebar') ) {
  dynamic_sidebar('journal-sidebar');
} else {
  get_template_part('template-parts/sidebar');
}
?>
