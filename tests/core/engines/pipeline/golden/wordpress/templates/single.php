[main]
<article>
    <h1>{{= page.title =}}</h1>
    <div>
[content slot]
</div>
  </article>
[/main]
