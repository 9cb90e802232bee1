[main]
<h1>Blog</h1>
    <ul>
[for item in blog count=2 all]
<li><a href="{=item.url=}"><span>{{= item.title =}}</span></a></li>
[end for]
</ul>
[/main]
