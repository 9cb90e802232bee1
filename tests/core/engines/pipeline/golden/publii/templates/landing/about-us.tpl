[main]
<main class="about">
    <h1>{{= page.title =}}</h1>
    <img src='{{ asset "assets/img/team.jpg" }}' alt="Team"/>
    
  </main>
[/main]
