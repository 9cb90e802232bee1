[main]
<article>
      <h1>{{ page.title }}</h1>
      <time>{{ page.date as %-d %B %Y }}</time>
      <div>
        <div>
{{ .Content }}
</div>
        
        <aside class="share">Share</aside>
      </div>
    </article>
[/main]
