[main]
<article class="page">
    <h1>{{= page.title =}}</h1>
    <div>
[content slot]
<figure><img src="img/figure.png" alt=""/></figure></div>
  </article>
[/main]
