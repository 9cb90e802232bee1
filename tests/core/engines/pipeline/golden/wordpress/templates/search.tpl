[main]
<main data-moxal-block="main">
    <h1>Results</h1>
    <ul>
[for item in search count=1]
<li>{{= item.title =}}</li>
[end for]
</ul>
  </main>
[/main]
