[main]
<main>
    <h1>Results</h1>
    <ul data-moxal-loop="search"><li data-moxal-bind="title">Result</li></ul>
  </main>
[/main]
