#include "combat/actions/AccionIrATropa.h"

#include <cmath>

#include "base/Geometria.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/MovimientoTropa.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Soldier flag of a ladder placed against a wall: the machine's crew is busy assaulting.
constexpr uint32_t kFlagEscalaPuesta = 0x400;
// Ticks between two looks at the other troop.
constexpr int32_t kIntervaloTicks = 5;
// A surplus splits off when the troops are this close (squared, in three dimensions).
constexpr float kDistanciaSeparar2 = 13.0f;
// Half-angle of the cone ahead in which a troop already heading for the other is not re-ordered.
constexpr float kConoDelante = 0.5235988f;
// Controller sub-state of a troop on its way.
constexpr int32_t kSubestadoEnCamino = 1;

int32_t NumUnidades(const CTropa* tropa) { return tropa->DarUnidades().DarNumElementos(); }

int32_t NumNormales(const CTropa* tropa) { return NumUnidades(tropa) - tropa->DarNumEspeciales(); }

bool TieneMaquina(const CTropa* tropa) { return tropa->DarUnidadEspecial(UNIDAD_MAQUINA) != nullptr; }

float Distancia3D2(const CTropa* a, const CTropa* b) {
    return a->DarPosicion3D().Restar(b->DarPosicion3D()).ModuloCuadrado();
}

// The special kind of a lone special soldier, -1 for any other troop.
int32_t TipoEspecialSolo(const CTropa* tropa) {
    return tropa->EsUnidadEspecialSola() ? tropa->DarUnidad(0)->DarTipoEspecial() : -1;
}

bool EsCenturionOMedico(int32_t tipo) { return tipo == UNIDAD_CENTURION || tipo == UNIDAD_MEDICO; }

// Whether the lone centurion or medic may join the other troop straight away.
bool PuedeUnirseYa(const CTropa* tropa, const CTropa* otra) {
    const int32_t tipo = TipoEspecialSolo(tropa);
    return EsCenturionOMedico(tipo) && !otra->EstaOcupada() && !otra->DarUnidadEspecial(tipo) &&
           !otra->DarControl().EstaTransformando();
}

// Whether the other troop takes this troop's special soldier in.
bool AcogeEspecial(const CTropa* tropa, const CTropa* otra) {
    const int32_t tipo = TipoEspecialSolo(tropa);
    if (!EsCenturionOMedico(tipo) || otra->DarUnidadEspecial(tipo)) {
        return false;
    }
    return !TieneMaquina(otra) || otra->DarNumEspeciales() == 1;
}

}  // namespace

int CAccionIrATropa::Iniciar(CTropa* tropa, CTropa* otra, bool nuevoUnir) {
    if (IniciarEnTropa(tropa) != 0 || !tropa || !otra) {
        End();
        return 1;
    }
    idOtra = otra->DarHandle();
    marcaTicks = 0;
    unir = nuevoUnir;
    nPaso = 0;
    nTipo = ACCION_IR_A_TROPA;
    radioLlegada2 = 1.0f;
    const CUnidad* maquina = otra->DarUnidadEspecial(UNIDAD_MAQUINA);
    const bool abordajeAjeno = otra->DarOcupacion() && !unir &&
                               otra->DarCivilizacion() != tropa->DarCivilizacion();
    const bool asaltando = otra->PuedeAsaltar() && maquina &&
                           (maquina->DarFlags() & kFlagEscalaPuesta) != 0;
    if (abordajeAjeno || tropa->DarNumEspeciales() > 1 || asaltando) {
        End();
        return 1;
    }
    return 0;
}

CTropa* CAccionIrATropa::DarOtra() const {
    CMundo* mundo = pTropa ? pTropa->DarMundo() : nullptr;
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idOtra) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

bool CAccionIrATropa::Terminar() {
    pTropa->DarControl().Parar();
    return true;
}

bool CAccionIrATropa::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        CTropa* otra = DarOtra();
        const bool medicoSolo =
            NumUnidades(pTropa) == 1 && pTropa->DarUnidadEspecial(UNIDAD_MEDICO) != nullptr;
        if (!otra || (TieneMaquina(otra) && NumUnidades(otra) > 1 && !medicoSolo)) {
            return Terminar();
        }
        if (unir && pTropa->EsUnidadEspecialSola() && TieneMaquina(otra)) {
            unir = false;
        }
        return nPaso == 0 && Avanzar(otra);
    });
}

bool CAccionIrATropa::Avanzar(CTropa* otra) {
    if (!otra->DarOcupacion() && unir && PuedeUnirseYa(pTropa, otra)) {
        return Terminar();
    }
    // Wide, so that a loaded stamp cannot overflow the difference.
    if (static_cast<int64_t>(nTicks) - marcaTicks <= kIntervaloTicks) {
        return false;
    }
    marcaTicks = nTicks;
    if (!PuedeSeguir(otra)) {
        return Terminar();
    }
    if (unir && TieneMaquina(otra) && HaySobrante(otra) &&
        Distancia3D2(pTropa, otra) <= kDistanciaSeparar2) {
        const CCivilizacion* civilizacion = pTropa->DarCivilizacion();
        if (!civilizacion || !civilizacion->CabenPCT(1, pTropa->DarDefUnidad())) {
            return Terminar();
        }
        // Without a troop for the surplus the machine would take more soldiers than it holds.
        if (!SepararSobrante(otra)) {
            return Terminar();
        }
    }
    if (pTropa->DarPosicion2D().Diferencia(otra->DarPosicion2D()).ModuloCuadrado() >
        radioLlegada2) {
        AcercarseA(otra);
        return false;
    }
    return AlLlegar(otra);
}

bool CAccionIrATropa::PuedeSeguir(const CTropa* otra) const {
    return !TieneMaquina(otra) ||
           (NumNormales(pTropa) >= otra->DarNumUnidadesFormacion() && NumUnidades(otra) == 1) ||
           pTropa->EsUnidadEspecialSola() || otra->DarNumEspeciales() < 2;
}

bool CAccionIrATropa::HaySobrante(const CTropa* otra) const {
    const int32_t n = NumUnidades(pTropa);
    const int32_t normales = NumNormales(pTropa);
    const int32_t f = otra->DarNumUnidadesFormacion();
    return f < normales || (f < n && normales == f);
}

void CAccionIrATropa::AcercarseA(CTropa* otra) {
    const TVector2D aqui = pTropa->DarPosicion2D();
    const TVector2D hacia = otra->DarPosicion2D().Diferencia(aqui);
    float desvio = std::atan2(hacia.z, hacia.x) - pTropa->DarAngulo();
    NormalizarAnguloPi(&desvio);
    const bool yaEnCamino = std::fabs(desvio) < kConoDelante &&
                            pTropa->DarControl().DarSubestado() == kSubestadoEnCamino;
    const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
    const bool moviendose = movimiento && (movimiento->EstaAvanzando() || movimiento->TieneTramoActual());
    if (yaEnCamino || moviendose) {
        return;
    }
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->PonerOcupado(true);
    }
    TVector2D destino;
    int idMuralla = -1;
    otra->DarPosicion(pTropa, &destino, &idMuralla);
    (void)pTropa->DarControl().OrdenMover(destino, idMuralla, false, 0, 0);
}

bool CAccionIrATropa::AlLlegar(CTropa* otra) {
    if (unir) {
        Terminar();
        // A lone soldier there is a machine without crew: this troop mans it.
        if (NumUnidades(otra) == 1) {
            (void)pTropa->Tripular(otra);
        }
        return true;
    }
    otra->DarControl().Parar();
    if (!AcogeEspecial(pTropa, otra)) {
        return Terminar();
    }
    // The other troop takes this lone centurion or medic in, re-forming round it.
    (void)otra->Tripular(pTropa);
    return true;
}

bool CAccionIrATropa::SepararSobrante(const CTropa* otra) {
    const int32_t sobrante =
        NumUnidades(pTropa) - otra->DarNumUnidadesFormacion() - pTropa->DarNumEspeciales();
    CMundo* mundo = pTropa->DarMundo();
    const CDefFormacion* formacion = pTropa->DarFormacion();
    if (sobrante < 0 || !mundo || !formacion) {
        return true;
    }
    CCivilizacion* civilizacion = pTropa->DarCivilizacion();
    const float angulo = pTropa->DarAngulo();
    const TVector3 posicion = pTropa->DarPosicion3D();
    CTropa* nueva = mundo->CrearTropa(civilizacion, angulo, posicion, 0, pTropa->DarNombreTipo(),
                                      formacion->identificador, false);
    if (nueva) {
        pTropa->TransferirUnidades(sobrante + 1, nueva);
    }
    if (CUnidad* centurion = pTropa->DarUnidadEspecial(UNIDAD_CENTURION)) {
        CTropa* receptora = nueva ? nueva
                                  : mundo->CrearTropa(civilizacion, angulo, posicion, 0,
                                                      centurion->DarDefUnidad()->tipo,
                                                      formacion->identificador, false);
        if (receptora) {
            pTropa->QuitarUnidad(centurion);
            if (!receptora->AnyadirUnidad(centurion)) {
                (void)pTropa->AnyadirUnidad(centurion);
            }
            nueva = receptora;
        }
    }
    if (!nueva) {
        return false;
    }
    nueva->CambiarFormacion(formacion);
    nueva->DarControl().Parar();
    pTropa->DarControl().CopiarCola(&nueva->DarControl());
    return true;
}

bool CAccionIrATropa::HaTerminado() const {
    if (nPaso != 0) {
        return false;
    }
    const CTropa* otra = DarOtra();
    if (!otra) {
        return true;
    }
    if (TieneMaquina(otra) &&
        (NumNormales(pTropa) < otra->DarNumUnidadesFormacion() || NumUnidades(otra) != 1) &&
        !otra->DarOcupacion()) {
        return true;
    }
    if (Distancia3D2(pTropa, otra) > radioLlegada2) {
        return false;
    }
    if (unir || !otra->DarOcupacion() || !otra->DarOcupacion()->AceptaTropa(pTropa)) {
        return true;
    }
    return otra->DarCivilizacion() != pTropa->DarCivilizacion();
}

int CAccionIrATropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoBool(a, resultado, &unir);
        SerializarCampo32(a, resultado, &idOtra);
        SerializarCampo32(a, resultado, &marcaTicks);
        SerializarCampo32(a, resultado, &radioLlegada2);
    });
}

int32_t CAccionIrATropa::DarTipo() const { return ACCION_IR_A_TROPA; }
