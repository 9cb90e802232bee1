[main]
<article>
      <h1>{{= page.title =}}</h1>
      <time>{{= page.date =}}</time>
      <div>
        <div>
[content slot]
</div>
        
        <aside class="share">Share</aside>
      </div>
    </article>
[/main]
