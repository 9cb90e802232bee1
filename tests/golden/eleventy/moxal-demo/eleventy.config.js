module.exports = function (eleventyConfig) {
  eleventyConfig.addCollection("blog", (collectionApi) => {
    return collectionApi.getFilteredByTag("blog");
  });

  eleventyConfig.addPassthroughCopy({ "themes/moxal-demo/assets": "assets" });
  eleventyConfig.ignores.add("themes/moxal-demo/**");

  return {
    dir: {
      input: ".",
      output: "_site",
      includes: "themes/moxal-demo/partials",
      layouts: "themes/moxal-demo/layouts",
      data: "themes/moxal-demo/data"
    },
    htmlTemplateEngine: "liquid",
    markdownTemplateEngine: "liquid",
    templateFormats: ["liquid", "md", "html"]
  };
};
