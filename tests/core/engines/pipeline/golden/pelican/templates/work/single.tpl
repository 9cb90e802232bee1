[main]
<article class="page">
    <h1>{{ page.title }}</h1>
    <div>
{{ .Content }}
<figure><img src="img/figure.png" alt=""/></figure></div>
  </article>
[/main]
