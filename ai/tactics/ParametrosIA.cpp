#include "ai/tactics/ParametrosIA.h"

#include <cstdarg>
#include <cstdio>

#include "base/Texto.h"
#include "script/ValorScript.h"

void EscribirMensajeIA(char* mensaje, size_t tamano, const char* formato, ...) {
    va_list argumentos;
    va_start(argumentos, formato);
    EscribirMensajeIAV(mensaje, tamano, formato, argumentos);
    va_end(argumentos);
}

bool EsParamMoverFisico(const CValorScript* valores, int cuenta) {
    return valores && cuenta >= 2 && valores[0].DarTipo() == SCRIPT_STRING &&
           valores[1].DarTipo() == SCRIPT_BOOL &&
           CompararSinMayusculas(valores[0].DarTexto(), "MoverFisico") == 0;
}

void EscribirMensajeIAV(char* mensaje, size_t tamano, const char* formato, va_list argumentos) {
    if (mensaje && tamano > 0) {
        std::vsnprintf(mensaje, tamano, formato, argumentos);
    }
}

namespace {

bool LeerValor(const CValorScript& valor, TParametroIA* parametro) {
    parametro->tipo = valor.DarTipo();
    switch (valor.DarTipo()) {
    case SCRIPT_FLOAT:
        parametro->real = valor.DarFloat();
        return true;
    case SCRIPT_BOOL:
        parametro->logico = valor.DarBool();
        return true;
    case SCRIPT_STRING:
        parametro->texto = valor.DarTexto();
        return true;
    default:
        return false;
    }
}

}  // namespace

int CParametrosIA::Poner(const CValorScript* valores, int cuenta) {
    int pares = 0;
    for (int i = 0; valores && i + 1 < cuenta; i += 2) {
        if (valores[i].DarTipo() != SCRIPT_STRING) {
            break;
        }
        TParametroIA nuevo;
        nuevo.nombre = valores[i].DarTexto();
        if (!LeerValor(valores[i + 1], &nuevo)) {
            break;
        }
        bool sustituido = false;
        for (TParametroIA& existente : parametros) {
            if (existente.nombre == nuevo.nombre) {
                existente = nuevo;
                sustituido = true;
            }
        }
        if (!sustituido) {
            parametros.push_back(nuevo);
        }
        pares++;
    }
    return pares;
}

const TParametroIA* CParametrosIA::Buscar(const char* nombre) const {
    for (const TParametroIA& parametro : parametros) {
        if (nombre && parametro.nombre == nombre) {
            return &parametro;
        }
    }
    return nullptr;
}

bool CParametrosIA::DarBool(const char* nombre, bool porDefecto) const {
    const TParametroIA* parametro = Buscar(nombre);
    return parametro && parametro->tipo == SCRIPT_BOOL ? parametro->logico : porDefecto;
}
