[main]
<article>
    <h1>{{ page.title }}</h1>
    <div>
{{ .Content }}
</div>
  </article>
[/main]
