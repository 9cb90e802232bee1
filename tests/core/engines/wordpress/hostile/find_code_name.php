<?php
// Lists the PHP files under a folder whose code (not their strings, comments
// or HTML) uses a given name, e.g. a function that hostile template and
// manifest values try to call. Exit status 1 when any does, 2 on bad use.
// Usage: php find_code_name.php FOLDER NAME
if ( $argc !== 3 || ! is_dir($argv[1]) ) {
  fwrite(STDERR, "usage: php find_code_name.php FOLDER NAME\n");
  exit(2);
}
$found = 0;
$files = new RecursiveIteratorIterator(new RecursiveDirectoryIterator($argv[1], FilesystemIterator::SKIP_DOTS));
foreach ( $files as $file ) {
  if ( substr($file->getFilename(), -4) !== '.php' ) {
    continue;
  }
  foreach ( token_get_all(file_get_contents($file->getPathname())) as $token ) {
    if ( is_array($token) && in_array($token[0], array(T_STRING, T_VARIABLE), true)
        && strcasecmp(ltrim($token[1], '$'), $argv[2]) === 0 ) {
      echo $file->getPathname(), ':', $token[2], ': ', $token[1], "\n";
      $found++;
    }
  }
}
exit($found > 0 ? 1 : 0);
