module.exports = function (eleventyConfig) {
  eleventyConfig.addCollection("blog", (collectionApi) => {
    return collectionApi.getFilteredByTag("blog");
  });

  const monthNames = ["January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December"];
  eleventyConfig.addFilter("moxalDate", (value, format) => {
    const date = value instanceof Date ? value : new Date(value);
    if (value === undefined || value === null || value === "" || Number.isNaN(date.getTime())) {
      return value ?? "";
    }
    const month = date.getUTCMonth();
    const pad = (n) => String(n).padStart(2, "0");
    const fields = {
      Y: String(date.getUTCFullYear()), B: monthNames[month], b: monthNames[month].slice(0, 3),
      m: pad(month + 1), "-m": String(month + 1), d: pad(date.getUTCDate()), "-d": String(date.getUTCDate()),
    };
    return String(format).replace(/%(-?[YBbmd])/g, (_, directive) => fields[directive]);
  });

  eleventyConfig.addPassthroughCopy({ "themes/moxal-demo/assets": "assets" });
  eleventyConfig.ignores.add("themes/moxal-demo/**");

  return {
    dir: {
      input: ".",
      output: "_site",
      includes: "themes/moxal-demo/_includes",
      layouts: "themes/moxal-demo/_layouts",
      data: "themes/moxal-demo/_data"
    },
    htmlTemplateEngine: "liquid",
    markdownTemplateEngine: "liquid",
    templateFormats: ["liquid", "md", "html"]
  };
};
