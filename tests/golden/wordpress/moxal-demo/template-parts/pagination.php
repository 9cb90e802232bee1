<?php
global $wp_query;
$total = $wp_query ? (int) $wp_query->max_num_pages : 0;
$paged = (int) get_query_var('paged');
if ( ! $paged ) { $paged = (int) get_query_var('page'); }
$current = $paged > 0 ? $paged : 1;
$links = paginate_links(array(
  'total' => max(1, $total),
  'current' => $current,
  'type' => 'array',
  'prev_text' => 'Previous',
  'next_text' => 'Next',
));
if ( ! empty($links) && $total > 1 ) :
?>
<nav class="pagination" aria-label="Journal pages">
  <ul class="pagination">
<?php foreach ($links as $link) :
  $is_current = strpos($link, 'current') !== false;
  $is_dots = strpos($link, 'dots') !== false;
  $is_span = strpos($link, '<span') !== false;
  $li_classes = array('page-item');
  if ( $is_current ) { $li_classes[] = 'active'; }
  if ( $is_dots || $is_span ) { $li_classes[] = 'disabled'; }
  $link = preg_replace('/class="([^"]*)"/', 'class="$1 pagination__link"', $link, 1);
?>
    <li class="<?php echo esc_attr(implode(' ', $li_classes)); ?>"><?php echo $link; ?></li>
<?php endforeach; ?>
  </ul>
</nav>
<?php endif; ?>
