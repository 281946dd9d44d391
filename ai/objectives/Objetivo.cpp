#include "ai/objectives/Objetivo.h"

#include <strings.h>

#include <algorithm>
#include <string>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "orders/Diplomacia.h"
#include "script/ArgumentosScript.h"
#include "script/SalidaScript.h"
#include "script/ValorScript.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

const char* const kNombresTipoObjetivo[kNumTiposObjetivo] = {
    "ConquistaPueblo2",      "Exploracion",           "AtacarZona2",
    "Refuerzo",              "AsaltarCampamento",     "DefensaSemiCoordinada",
    "CazaYCaptura",          "GestionLibres",         "DefenderPosicion",
    "AtaquePeriodico",       "DefensaFortaleza",      "AtaqueFortaleza",
    "Retirada",              "PatrullaOleadasPeriodicas", "Apoyo",
    "AtacarVariosFrentes",   "BusquedaYCaza",         "PuentesRhin",
    "HuidaLista",            "HuidaYRefuerzo",        "MostrarRuta",
    "MostrarRutaCarros",     "AtacarPunto",           "AtacarPuntoPorRuta",
    "OleadasFortaleza",
};

CTropa* BuscarTropa(CMundo* mundo, int32_t idTropa) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

// Whether a computer player other than the brain's holds the troop in its troop manager.
bool RetenidaPorOtro(const CTropa& tropa, const CCerebroIA* cerebro) {
    const CCivilizacion* suya = tropa.DarCivilizacion();
    CEstrategia* otra = suya ? suya->DarEstrategia() : nullptr;
    return otra && &otra->DarCerebro() != cerebro &&
           otra->DarGestorTropas().TieneTropa(tropa.DarHandle());
}

// The kind's parameters the stand-in keeps: a destination and a village.
void LeerParametrosTipo(CMundo* mundo, CObjetivo* objetivo, const CValorScript* valores,
                        int cuenta) {
    if (cuenta >= 2 && valores[0].DarTipo() == SCRIPT_FLOAT &&
        valores[1].DarTipo() == SCRIPT_FLOAT) {
        objetivo->PonerDestino(CrearVector2D(valores[0].DarFloat(), valores[1].DarFloat()));
    }
    if (objetivo->GetTipo() == OBJETIVO_CONQUISTA_PUEBLO2 && cuenta >= 1 &&
        valores[0].DarTipo() == SCRIPT_STRING && mundo) {
        CEnte* ente = BuscarEnteSilencioso(mundo, valores[0].DarTexto());
        if (ente && ente->DarTipo() == TIPO_EA) {
            objetivo->PonerIdPueblo(ente->DarHandle());
        }
    }
}

}  // namespace

const char* DarNombreTipoObjetivo(int32_t tipo) {
    return tipo >= 0 && tipo < kNumTiposObjetivo ? kNombresTipoObjetivo[tipo] : nullptr;
}

int32_t BuscarTipoObjetivo(const char* nombre) {
    for (int32_t tipo = 0; nombre && tipo < kNumTiposObjetivo; tipo++) {
        if (strcasecmp(kNombresTipoObjetivo[tipo], nombre) == 0) {
            return tipo;
        }
    }
    return -1;
}

CObjetivo::CObjetivo(int32_t tipo, CCerebroIA* cerebro)
    : id(contador++), tipo(tipo), cerebro(cerebro) {}

CMundo* CObjetivo::DarMundo() const {
    return cerebro ? cerebro->DarMundo() : nullptr;
}

bool CObjetivo::AnyadirTropa(int32_t idTropa, const TRolTropa* rol) {
    CTropa* tropa = BuscarTropa(DarMundo(), idTropa);
    if (!tropa || TieneTropa(idTropa) || RetenidaPorOtro(*tropa, cerebro)) {
        return false;
    }
    const CCivilizacion* propia = cerebro ? cerebro->DarCivilizacion() : nullptr;
    if (propia && tropa->DarCivilizacion() &&
        !CivilizacionesAliadas(propia, tropa->DarCivilizacion())) {
        return false;
    }
    tropas.push_back(idTropa);
    roles.push_back(rol ? *rol : TRolTropa{});
    return true;
}

bool CObjetivo::QuitarTropa(int32_t idTropa) {
    const auto it = std::find(tropas.begin(), tropas.end(), idTropa);
    if (it == tropas.end()) {
        return false;
    }
    roles.erase(roles.begin() + (it - tropas.begin()));
    tropas.erase(it);
    inicioLote = std::min(inicioLote, int32_t(tropas.size()));
    return true;
}

bool CObjetivo::TieneTropa(int32_t idTropa) const {
    return std::find(tropas.begin(), tropas.end(), idTropa) != tropas.end();
}

void CObjetivo::SetParam(const CValorScript* valores, int cuenta) {
    parametros.Poner(valores, cuenta);
}

bool CObjetivo::GetFlag(const char* nombre) const {
    return parametros.DarBool(nombre, false);
}

float CObjetivo::DarValor(const char* nombre) const {
    if (!nombre || std::string(nombre) != "Potencia") {
        return -1.0f;
    }
    int64_t suma = 0;
    for (int32_t idTropa : tropas) {
        if (const CTropa* tropa = BuscarTropa(DarMundo(), idTropa)) {
            suma += PotenciaTropa(tropa);
        }
    }
    return float(suma);
}

CEstrategia* CObjetivo::DarEstrategiaParam(const char* nombre) const {
    return cerebro && nombre && std::string(nombre) == "MiEstrategia" ? cerebro->DarEstrategia()
                                                                       : nullptr;
}

bool CObjetivo::DarDestino(TVector2D* punto) const {
    if (tieneDestino) {
        *punto = destino;
    }
    return tieneDestino;
}

CObjetivo* CrearObjetivoPorNombre(CMundo* mundo, CEstrategia* estrategia,
                                  const CValorScript* valores, int cuenta) {
    if (!estrategia || cuenta < 1 || valores[0].DarTipo() != SCRIPT_STRING) {
        DiagnosticoScript("Hacen falta el nombre del objetivo");
        return nullptr;
    }
    const int32_t tipo = BuscarTipoObjetivo(valores[0].DarTexto());
    if (tipo < 0) {
        DiagnosticoScript("Objetivo [%s] desconocido!!", valores[0].DarTexto());
        return nullptr;
    }
    auto* objetivo = new CObjetivo(tipo, &estrategia->DarCerebro());
    LeerParametrosTipo(mundo, objetivo, valores + 1, cuenta - 1);
    objetivo->MarcarDeScript();
    return objetivo;
}
