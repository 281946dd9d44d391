#include "ai/tactics/TacticaExploracion.h"

#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"

void CTacticaExploracion::IniciarRejilla() {
    const TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
    if (actitud) {
        (void)rejilla.Init(cerebro, ParametrosRejillaDeActitud(*actitud));
    }
}

int CTacticaExploracion::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = rejilla.Serializar(archivo, contexto);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
