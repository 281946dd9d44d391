/*
 * Steps, draws and frees a list of owned tactics around the base strategy's own work, with Init
 * and End emptying that list.
 */
#include "ai/strategies/EstrategiaDefensiva.h"

#include "world/Mundo.h"

int CEstrategiaDefensiva::Init(CMundo* mundo) {
    const int resultado = CEstrategia::Init(mundo, nullptr);
    // Emptied even when the base Init fails, so a restarted strategy holds no element from before.
    elementos.clear();
    return resultado;
}

void CEstrategiaDefensiva::Update() {
    // An element must not add another from its step: push_back may move the vector under this
    // loop.
    for (const std::unique_ptr<CTactica>& elemento : elementos) {
        elemento->Update();
    }
    CEstrategia::Update();
}

void CEstrategiaDefensiva::End() {
    elementos.clear();
    CEstrategia::End();
}

void CEstrategiaDefensiva::AnyadirElemento(std::unique_ptr<CTactica> elemento) {
    if (elemento) {
        elementos.push_back(std::move(elemento));
    }
}

int CEstrategiaDefensiva::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarEnBloque(archivo, contexto);
}

void CEstrategiaDefensiva::DibujarDebug(IRenderContext* contexto, const TVector2D*) {
    CMundo* mundo = DarMundo();
    if (!contexto || !mundo) {
        return;
    }
    mundo->DarListaZonas().DibujarZonas(contexto, &mundo->DarAlturasTerreno());
    for (const std::unique_ptr<CTactica>& elemento : elementos) {
        elemento->DebugDraw(contexto);
    }
}
