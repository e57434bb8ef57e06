# The build's check of the translation data: each small data set below is written to a
# folder of its own and given to embed.cmake, which must refuse the malformed ones with
# the file, the line and what is wrong, and accept the good one.
# Run with -DEMBED=<embed.cmake> -DWORK=<a scratch folder>.

set(keys "1\t1\tFermer\n2\t1\tOuvrir\n3\t2\tÀ propos [de] ; x\n")
set(values "1\tgiven\tClose\n2\twritten\tOpen\n3\twritten\tAbout [of] ; x\n")

# Writes a data set with `file` replaced by `content` and runs the check on it; `expected`
# is a regular expression for the message, or "" when the data is good.
function(check_case name file content expected)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(WRITE ${dir}/keys.tsv "${keys}")
  file(WRITE ${dir}/values-en.tsv "${values}")
  file(WRITE ${dir}/${file} "${content}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${dir} -DOUT=${dir}/out.cpp -P ${EMBED}
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0 OR NOT EXISTS ${dir}/out.cpp)
      message(FATAL_ERROR "${name}: refused good data: ${errors}")
    endif()
  elseif(result EQUAL 0)
    message(FATAL_ERROR "${name}: accepted malformed data")
  elseif(NOT errors MATCHES "${expected}")
    message(FATAL_ERROR "${name}: the message does not say \"${expected}\": ${errors}")
  endif()
endfunction()

check_case(good values-en.tsv "${values}" "")
check_case(good-variant key-variants.tsv "en\t2\tOuvrir \n" "")
check_case(columns values-en.tsv "1\tgiven\tClose\n2\twritten\n3\twritten\tAbout\n"
           "values-en.tsv line 2: 2 fields instead of 3")
check_case(mark values-en.tsv "1\tgiven\tClose\n2\tgivne\tOpen\n3\twritten\tAbout\n"
           "values-en.tsv line 2: mark \"givne\"")
check_case(number keys.tsv "1\t1\tFermer\n2x\t1\tOuvrir\n3\t2\tÀ propos\n" "keys.tsv line 2: row number \"2x\"")
check_case(step keys.tsv "1\t1\tFermer\n2\t17\tOuvrir\n3\t2\tÀ propos\n" "keys.tsv line 2: fill step \"17\"")
check_case(order values-en.tsv "1\tgiven\tClose\n3\twritten\tAbout\n2\twritten\tOpen\n"
           "values-en.tsv line 2: row number \"3\" where row 2 comes")
check_case(missing values-en.tsv "1\tgiven\tClose\n2\twritten\tOpen\n"
           "values-en.tsv line 3: 2 rows where keys.tsv has 3")
check_case(empty values-en.tsv "1\tgiven\tClose\n2\twritten\t\n3\twritten\tAbout\n" "values-en.tsv line 2: empty text")
check_case(unended values-en.tsv "1\tgiven\tClose\n2\twritten\tOpen\n3\twritten\tAbout" "values-en.tsv line last")
check_case(variant key-variants.tsv "xx\t2\tOuvrir \n" "key-variants.tsv line 1: language \"xx\"")
check_case(good-platform platform.tsv "fr\tOuvrir {1}\tOuvre {1}\nen\tOuvrir {1}\tOpen {1}\n" "")
check_case(platform-language platform.tsv "fr\tOuvrir\tOuvre\nen\tFermer\tShut\nfr\tFermer\tFerme\n"
           "platform.tsv line 1: the key has no en wording")
check_case(platform-placeholder platform.tsv "fr\tOuvrir {1}\tOuvre {1}\nen\tOuvrir {1}\tOpen\n"
           "platform.tsv line 2: placeholders")
check_case(platform-twice platform.tsv "fr\tOuvrir\tOuvre\nen\tOuvrir\tOpen\nen\tOuvrir\tOpen\n"
           "platform.tsv line 3: a second en wording")
file(REMOVE_RECURSE ${WORK})
