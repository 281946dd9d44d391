// Arbitrary bytes read as the mission's objectives list in a saved game: the load must neither
// crash nor trip a sanitizer, whatever counts, text lengths and states the block holds. A list
// that loads is used as the game uses it (states changed, results and entries copied, an
// objective removed) and written back.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/VectorDinamico.h"
#include "tests/fuzz/FicheroTemporal.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaObjetivos.h"

namespace {

int Pasar(const std::string& ruta, bool escribir, CListaObjetivos* lista) {
    CContextoSerializacion contexto;
    return fuzz::Pasar(ruta, escribir, lista, &contexto);
}

void Usar(CListaObjetivos* lista) {
    for (int i = 0; i < lista->DarNumObjetivos(); i++) {
        lista->PonerEstado(lista->DarObjetivo(i).id, OBJETIVO_CUMPLIDO);
    }
    lista->HayPendientes();
    CVectorDinamico<TObjetivoResultado> resultados;
    lista->CopiarResultados(&resultados);
    CVectorDinamico<TEntradaObjetivo> entradas;
    lista->DarEntradas(&entradas);
    if (lista->DarNumObjetivos() > 0) {
        lista->Eliminar(lista->DarObjetivo(0).id);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    fuzz::ConFicheros("objetivos.sav", datos, tamano, [&](const auto& entrada, const auto& salida) {
        CListaObjetivos lista;
        if (Pasar(entrada, false, &lista) == 0) {
            Usar(&lista);
            Pasar(salida, true, &lista);
        }
    });
    return 0;
}
