---
title: News
layout: default
permalink: /news/
---
[main]
<div class="grid">
[for item in news count=1 paged]
<div class="col"><h3>{{ item.title }}</h3></div>
[end for]
</div>
  [[include pagination]]
[/main]
