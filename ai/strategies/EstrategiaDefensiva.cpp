#include "ai/strategies/EstrategiaDefensiva.h"

#include "world/Mundo.h"

int CEstrategiaDefensiva::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarEnBloque(archivo, contexto);
}

void CEstrategiaDefensiva::DibujarDebug(IRenderContext* contexto, const TVector2D*) {
    CMundo* mundo = DarMundo();
    if (contexto && mundo) {
        mundo->DarListaZonas().DibujarZonas(contexto, &mundo->DarAlturasTerreno());
    }
}
