[main]
<section>
    <div>
[for item in work count=1 all]
<div class="project"><h2>{{= item.title =}}</h2></div>
[end for]
</div>
  </section>
[/main]
