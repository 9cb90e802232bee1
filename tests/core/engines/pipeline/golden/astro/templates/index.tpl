[main]
<section class="hero" style="background-image: url('img/hero.jpg')">
      <h1>{{= page.title =}}</h1>
      
[if has_intro]
<p>{{= page.intro =}}</p>
[end if]

    </section>
    <div class="cards">
[for item in blog count=2]
<article class="card">
        <img src="{=item.image=}" alt=""/>
        <h2>{{= item.title =}}</h2>
        <span>{{= item.raw:tags =}}</span>
        <a href="norm:{=item.url=}">Read more</a>
      </article>
[end for]
</div>
[/main]
