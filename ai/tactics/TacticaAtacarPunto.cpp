/*
 * Marches a battalion to a point in a defensive attitude and turns it offensive once all its
 * members have been near the point together and no group action is running. Init stores the
 * target, Start launches the route, and Update records the arrival in a flag that
 * HaTerminadoAccion also reads.
 */
#include "ai/tactics/TacticaAtacarPunto.h"

#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "world/Mundo.h"

namespace {

const char kNombreAtacarPunto[] = "CTacticaAtacarPunto";

}  // namespace

const char* CTacticaAtacarPunto::GetName() const { return kNombreAtacarPunto; }

int CTacticaAtacarPunto::Init(const TVector2D& nuevoPunto, CCerebroIA* nuevoCerebro) {
    const int resultado = CTacticaBatallon::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    punto = nuevoPunto;
    llegado = false;
    siempreOfensivo = false;
    return 0;
}

bool CTacticaAtacarPunto::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    if (!batallon || !mundo) {
        return true;
    }
    (void)batallon->AcercarACasillaAccesible(&punto);
    // The point was passed by address just above, so the route and the later arrival test both use
    // any adjustment made to it.
    batallon->MoverPorRuta(punto, E_ACTITUD_DEFENSIVA);
    batallon->IniciarAccion();
    return true;
}

void CTacticaAtacarPunto::AddTropa(int32_t idTropa, void* /*datos*/) {
    AnyadirTropaConPropiedades(idTropa, 0);
}

void CTacticaAtacarPunto::Update() {
    CTacticaBatallon::Update();
    if (!batallon) {
        return;
    }
    // Arrival is kept once reached: 4 of 5 members near leaves it false, 5 of 5 sets it, and
    // members that later move away or join do not undo it.
    if (!llegado) {
        llegado = batallon->NumTropasCerca(punto, kDistancia2LlegadaPunto) ==
                  batallon->DarMiembros().DarNumElementos();
    }
    if (batallon->DarActitud() == E_ACTITUD_DEFENSIVA && !batallon->HayAccionEnMarcha() &&
        llegado) {
        (void)batallon->PonerActitud(E_ACTITUD_OFENSIVA);
    }
}

// A group that stops before arriving has not finished.
bool CTacticaAtacarPunto::HaTerminadoAccion() const {
    return llegado && batallon && !batallon->HayAccionEnMarcha();
}

void CTacticaAtacarPunto::PonerSiempreOfensivo(bool valor) {
    if (valor == siempreOfensivo) {
        return;
    }
    siempreOfensivo = valor;
    // After arrival only the flag changes; the attitude is left to Update.
    if (!llegado && batallon) {
        (void)batallon->PonerActitud(valor ? E_ACTITUD_OFENSIVA : E_ACTITUD_DEFENSIVA);
    }
}

void CTacticaAtacarPunto::PonerAtaqueConjunto(bool valor) {
    PonerOpcionGrupo(PAREJA_ATAQUE_CONJUNTO, valor);
}

void CTacticaAtacarPunto::PonerAtacarCorriendo(bool valor) {
    PonerOpcionGrupo(PAREJA_ATACAR_CORRIENDO, valor);
}

void CTacticaAtacarPunto::PonerCorrer(bool valor) { PonerOpcionGrupo(PAREJA_CORRER, valor); }

// Nothing is remembered without a battalion, so options must be set once it exists.
void CTacticaAtacarPunto::PonerOpcionGrupo(uint32_t bit, bool valor) {
    CParejaBandosGrupo* pareja = batallon ? batallon->DarParametros() : nullptr;
    if (pareja) {
        pareja->PonerOpcion(bit, valor);
    }
}

int CTacticaAtacarPunto::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTacticaBatallon::Serialize(archivo, contexto);
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &punto);
    }
    // The order of these two flags is part of the save format.
    for (bool* campo : {&llegado, &siempreOfensivo}) {
        if (resultado == 0 && archivo->SerializarBool(campo) != 0) {
            resultado = 1;
        }
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
