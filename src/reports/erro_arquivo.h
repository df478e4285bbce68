// The reports layer reports every file failure as ErroArquivo, the
// program's one file error.
#pragma once

#include "erros.h"
