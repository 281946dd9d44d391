/*
 * Places guards around an escorted troop in slots on four sides and two rings, pikemen inside and
 * archers outside. Calcular lays the slots at fixed radii, gives each the nearest free guard, and
 * then measures the troops' boxes to set the real distances and positions. Slots and guards both
 * record the pairing, and the queries, DarRadio and the save read the slots afterwards. Init must
 * bind the group first, and a load needs its guards to be known already.
 */
#include "ai/groups/ColocacionEscolta.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/GrupoEscolta.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Trigonometria.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "movement/FilaFormacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Sides in the escorted troop's frame: ahead, behind, left and right of its heading.
constexpr float kDireccionLado[kLadosEscolta][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// How far out a slot lies before the troops are measured.
constexpr float kRadioAnillo[kAnillosEscolta] = {3.5f, 4.5f};
// The gap kept between two troops' boxes.
constexpr float kHolgura = 0.54f;
// The role each ring takes.
constexpr int32_t kRolAnillo[kAnillosEscolta] = {ROL_ESCOLTA_PIQUEROS, ROL_ESCOLTA_ARQUEROS};

// The slots of a side lie together: with two rings, side 2 ring 1 is slot 5.
int32_t Indice(int32_t lado, int32_t anillo) { return lado * kAnillosEscolta + anillo; }

// The box only grows, so whatever it held at the start stays inside it.
void Extender(TExtensionTropa* caja, const TVector2D& p) {
    caja->minX = std::min(caja->minX, p.x);
    caja->maxX = std::max(caja->maxX, p.x);
    caja->minZ = std::min(caja->minZ, p.z);
    caja->maxZ = std::max(caja->maxZ, p.z);
}

// The obstacle of the troop's machine, when the machine is one movement steers around.
const CObstaculo* ObstaculoEsquivable(const CTropa& tropa) {
    const CUnidad* maquina = tropa.DarUnidadEspecial(UNIDAD_MAQUINA);
    const CMundo* mundo = tropa.DarMundo();
    return maquina && mundo && maquina->EsEsquivable()
               ? mundo->BuscarObstaculo(maquina->DarIdObstaculo())
               : nullptr;
}

// How far the escorted troop, and the inner guard for an outer slot, reach out on the side.
float BaseLado(int32_t lado, const TExtensionTropa& e) {
    // Picks the edge of the box that faces the side. Ahead and behind get one more unit: a front
    // edge at 2 gives 3, while a left edge at 2 stays 2.
    switch (lado) {
        case 0: return std::fabs(e.maxX) + 1.0f;
        case 1: return std::fabs(e.minX) + 1.0f;
        case 2: return std::fabs(e.maxZ);
        default: return std::fabs(e.minZ);
    }
}

// The inner guard's whole depth along the side's axis, as the outer guard must clear both its near
// and far edges.
float AnchoInterior(int32_t lado, const TExtensionTropa& i) {
    return lado >= 2 ? std::fabs(i.minZ) + std::fabs(i.maxZ)
                     : std::fabs(i.minX) + std::fabs(i.maxX) + 1.0f;
}

// The guard's own reach back towards the escorted troop.
float FondoGuardia(int32_t lado, const TExtensionTropa& g) {
    // The opposite edge to BaseLado's: a guard placed ahead faces the escorted troop with its
    // back, minX.
    switch (lado) {
        case 0: return std::fabs(g.minX);
        case 1: return std::fabs(g.maxX);
        case 2: return std::fabs(g.minZ);
        default: return std::fabs(g.maxZ);
    }
}

}  // namespace

// The box of the troop in its own frame, x along its heading, relative to its position. A null
// troop gives the default box.
TExtensionTropa DarExtensionTropa(const CTropa* tropa) {
    TExtensionTropa caja;
    if (!tropa) {
        return caja;
    }
    if (const CObstaculo* obstaculo = ObstaculoEsquivable(*tropa)) {
        TVector2D esquinas[4];
        obstaculo->DarEsquinas(esquinas);
        for (const TVector2D& esquina : esquinas) {
            // Corners come in world coordinates, so they are shifted to the troop's position and
            // turned back by its angle. The row offsets below go in as they are.
            Extender(&caja, esquina.Diferencia(tropa->DarPosicion2D()).Rotar(-tropa->DarAngulo()));
        }
    }
    for (int32_t f = 0; f < tropa->DarNumFilas(); ++f) {
        const CFilaFormacion* fila = tropa->DarFila(f);
        for (int32_t i = 0; fila && i < fila->DarNumPosiciones(); ++i) {
            Extender(&caja, fila->DarDesplazamientos()[i]);
        }
    }
    return caja;
}

// Returns 0 only for a group that is itself active. The slots are reset in either case, so nothing
// from an earlier group remains.
int CColocacionEscolta::Init(CGrupoEscolta* nuevoGrupo) {
    End();
    grupo = nullptr;
    for (TPuestoEscolta& puesto : puestos) {
        puesto = TPuestoEscolta();
    }
    // Below zero while no slot has been measured.
    distanciaMaxima = -1.0f;
    if (nuevoGrupo) {
        grupo = nuevoGrupo;
        activo = grupo->EstaActivo();
    }
    return activo ? 0 : 1;
}

// For another kind of group, or without an escorted troop, the slots keep their previous contents.
void CColocacionEscolta::Calcular(const TVector2D& centro, float rumbo) {
    const CTropa* escoltado = grupo ? grupo->DarEscoltado() : nullptr;
    if (!activo || grupo->DarTipo() != kTipoEscoltaPiquerosYArqueros || !escoltado) {
        return;
    }
    for (int32_t lado = 0; lado < kLadosEscolta; lado++) {
        for (int32_t anillo = 0; anillo < kAnillosEscolta; anillo++) {
            TPuestoEscolta& puesto = puestos[Indice(lado, anillo)];
            puesto = TPuestoEscolta();
            puesto.direccionLocal = CrearVector2D(kDireccionLado[lado][0], kDireccionLado[lado][1]);
            puesto.direccionMundo = puesto.direccionLocal.Rotar(rumbo);
            // A provisional place, needed because Asignar picks guards by their distance to it.
            // With no rotation the inner slot ahead lies 3.5 along x from the centre and the outer
            // one 4.5.
            puesto.posicion = centro.Sumar(puesto.direccionMundo.Escalar(kRadioAnillo[anillo]));
        }
    }
    // Asignar skips guards marked as placed, so the marks of the previous run have to go first.
    grupo->LimpiarColocados();
    Asignar();
    Medir(centro);
}

// Ring by ring, side by side: each slot takes the nearest free guard of its ring's role.
void CColocacionEscolta::Asignar() {
    for (int32_t anillo = 0; anillo < kAnillosEscolta; anillo++) {
        for (int32_t lado = 0; lado < kLadosEscolta; lado++) {
            TPuestoEscolta& puesto = puestos[Indice(lado, anillo)];
            TGuardiaEscolta* elegido = nullptr;
            float mejor = 0.0f;
            // With only two pikemen, the slots ahead and behind are filled and the flanks stay
            // empty, since sides choose in order. At equal distance the guard listed first wins.
            for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
                TGuardiaEscolta* guardia = grupo->DarGuardia(i);
                const CTropa* tropa = grupo->DarTropa(*guardia);
                if (guardia->colocado || !tropa || guardia->rol != kRolAnillo[anillo]) {
                    continue;
                }
                const float distancia = DistanciaPlano2(tropa->DarPosicion2D(), puesto.posicion);
                if (!elegido || distancia < mejor) {
                    elegido = guardia;
                    mejor = distancia;
                }
            }
            if (elegido) {
                // The slot keeps the id and the guard keeps its side and ring, so either can be
                // found from the other.
                puesto.idGuardia = elegido->idTropa;
                elegido->colocado = true;
                elegido->segundo = false;
                elegido->lado = lado;
                elegido->anillo = anillo;
            }
        }
    }
}

// Replaces the provisional positions of the filled slots with measured ones. Empty slots keep
// theirs.
void CColocacionEscolta::Medir(const TVector2D& centro) {
    CMundo* mundo = grupo->DarMundo();
    const TExtensionTropa escoltado = DarExtensionTropa(grupo->DarEscoltado());
    // New marks, so that each troop is measured for one slot only.
    mundo->NuevaMarcaVisita();
    distanciaMaxima = -1.0f;
    for (int32_t lado = 0; lado < kLadosEscolta; lado++) {
        for (int32_t anillo = 0; anillo < kAnillosEscolta; anillo++) {
            TPuestoEscolta& puesto = puestos[Indice(lado, anillo)];
            CTropa* tropa = TropaPuesto(puesto);
            if (!tropa || tropa->EstaVisitado()) {
                continue;
            }
            tropa->MarcarVisitado();
            puesto.distancia = DistanciaPuesto(lado, anillo, escoltado, *tropa);
            puesto.posicion = Alcanzable(centro, puesto, *tropa);
            // Takes the wanted distance, even when an obstacle made the position above fall short
            // of it.
            distanciaMaxima = std::max(distanciaMaxima, puesto.distancia);
        }
    }
}

// Adds up reaches and gaps outwards from the centre. Ahead, with the escorted front at 2 and the
// guard's back at -1.5: 2 + 1 + 0.54 + 1.5 = 5.04. An outer guard behind an inner one whose box
// runs from -1.5 to 1 adds 2.5 + 1 + 0.54 before its own reach.
float CColocacionEscolta::DistanciaPuesto(int32_t lado, int32_t anillo,
                                          const TExtensionTropa& escoltado,
                                          const CTropa& guardia) const {
    float base = BaseLado(lado, escoltado) + kHolgura;
    // If the inner slot is empty or its troop is dead, the outer guard moves in and is measured as
    // if it were on the inner ring.
    const CTropa* interior = anillo > 0 ? TropaPuesto(puestos[Indice(lado, 0)]) : nullptr;
    if (interior) {
        base += AnchoInterior(lado, DarExtensionTropa(interior)) + kHolgura;
    }
    return base + FondoGuardia(lado, DarExtensionTropa(&guardia));
}

// The place at the slot's distance, or the point where the straight line from the centre to it is
// stopped. Without a map the full distance is used.
TVector2D CColocacionEscolta::Alcanzable(const TVector2D& centro, const TPuestoEscolta& puesto,
                                         const CTropa& guardia) const {
    const TVector2D destino = centro.Sumar(puesto.direccionMundo.Escalar(puesto.distancia));
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(&guardia, &clase);
    // A guard does not stand in a forest it would have to cross to get there.
    clase.mascaraTerreno |= (1u << BOSQUE_LIGERO) | (1u << BOSQUE_CERRADO);
    TVector2D alcanzado = destino;
    const CMapaLogico* mapa = guardia.DarMapa();
    if (mapa && !mapa->TrazarLinea(centro, destino, clase, &alcanzado, false)) {
        return alcanzado;
    }
    return destino;
}

// How far the formation reaches ahead of the centre: the outermost guard's distance plus its own
// front and 1. A distance of 5.04 and a front of 1.2 give 7.24. With no guard ahead it is the
// escorted troop's own front plus 1; -1 means that the troop needed is missing.
float CColocacionEscolta::DarRadio() const {
    const TPuestoEscolta* puesto = DarPuestoExterior(0);
    if (!puesto) {
        const CTropa* escoltado = grupo ? grupo->DarEscoltado() : nullptr;
        return escoltado ? DarExtensionTropa(escoltado).maxX + 1.0f : -1.0f;
    }
    const CTropa* tropa = TropaPuesto(*puesto);
    if (!tropa) {
        return -1.0f;
    }
    return puesto->distancia * puesto->direccionLocal.x + DarExtensionTropa(tropa).maxX + 1.0f;
}

// An empty slot is reported like an index out of range, so callers have one null to test.
const TPuestoEscolta* CColocacionEscolta::DarPuesto(int32_t lado, int32_t anillo) const {
    if (lado < 0 || lado >= kLadosEscolta || anillo < 0 || anillo >= kAnillosEscolta) {
        return nullptr;
    }
    const TPuestoEscolta& puesto = puestos[Indice(lado, anillo)];
    return puesto.idGuardia >= 0 ? &puesto : nullptr;
}

// The outer ring, or the inner one when the outer has no guard on that side.
const TPuestoEscolta* CColocacionEscolta::DarPuestoExterior(int32_t lado) const {
    const TPuestoEscolta* exterior = DarPuesto(lado, 1);
    return exterior ? exterior : DarPuesto(lado, 0);
}

TGuardiaEscolta* CColocacionEscolta::DarGuardiaExterior(int32_t lado) const {
    const TPuestoEscolta* puesto = DarPuestoExterior(lado);
    return puesto && grupo ? grupo->BuscarGuardia(puesto->idGuardia) : nullptr;
}

// Only the id is cleared; the slot's distance and position and the largest distance remain until
// the next Calcular.
void CColocacionEscolta::VaciarPuesto(int32_t idGuardia) {
    for (TPuestoEscolta& puesto : puestos) {
        // Empty slots hold a negative id, so a negative argument must not match them.
        if (idGuardia >= 0 && puesto.idGuardia == idGuardia) {
            puesto.idGuardia = -1;
        }
    }
}

// Null for an empty slot and also for a guard that has died, so callers need no separate check.
CTropa* CColocacionEscolta::TropaPuesto(const TPuestoEscolta& puesto) const {
    return grupo && puesto.idGuardia >= 0 ? BuscarTropaViva(grupo->DarMundo(), puesto.idGuardia)
                                          : nullptr;
}

// The group is not read here: it must be bound before a load, because slots are checked against
// its guards. A completed load marks the placement active.
int CColocacionEscolta::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    for (TPuestoEscolta& puesto : puestos) {
        if (resultado == 0) {
            resultado = SerializarPuesto(archivo, &puesto);
        }
    }
    if (resultado == 0) {
        resultado = SerializarFinito(archivo, &distanciaMaxima);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        activo = true;
    }
    return resultado;
}

int CColocacionEscolta::SerializarPuesto(CArchivo* archivo, TPuestoEscolta* puesto) {
    bool presente = puesto->idGuardia >= 0;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    // An empty slot stores only its presence flag, and is reset on writing as well as on reading.
    if (!presente) {
        *puesto = TPuestoEscolta();
        return 0;
    }
    if (archivo->SerializarEntero32(&puesto->idGuardia) != 0) {
        return 1;
    }
    // A slot names one of the group's guards, which must be read first.
    if (!archivo->Escribiendo() && (!grupo || !grupo->BuscarGuardia(puesto->idGuardia))) {
        // Emptied before failing, so that the slot does not keep an id the group does not know.
        puesto->idGuardia = -1;
        return 1;
    }
    // The chain stops at the first failure, and its order is the order of the saved fields.
    const bool fallo = SerializarPunto(archivo, &puesto->direccionLocal) != 0 ||
                       SerializarPunto(archivo, &puesto->posicion) != 0 ||
                       SerializarPunto(archivo, &puesto->direccionMundo) != 0 ||
                       SerializarFinito(archivo, &puesto->distancia) != 0;
    return fallo ? 1 : 0;
}
