-- Project information, for GF.misc(). Updates come from the remote that the installed game's own
-- repository names, not from the address here.
return {
  "o_misc",
  {
    {
      name = 0x100f0001,
      ["项目信息"] = {
        {
          ["项目名称"] = "Tavrelle",
          ["版本库地址"] = "http://git.example.invalid/tavrelle.git",
          ["存放目录"] = "/project/korvath_test",
        },
      },
    },
  },
}
