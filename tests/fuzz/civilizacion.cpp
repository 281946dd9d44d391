// Arbitrary bytes read as a civilization's block of a saved game, or as its restrictions' block
// alone (the first byte picks which): the load must neither crash nor trip a sanitizer. The world
// has a 24 x 16 map, a civilization with index 0 and visibility maps for indexes 0 and 1; the
// registry holds one race, unit, structure and ability for the saved names to find. What loads
// is played as the game would (a step, vision withdrawn and given back, the pickers and the
// checks that read the restrictions), then saved and loaded again, which must keep it.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "tests/fuzz/MundoFuzz.h"
#include "troops/Civilizacion.h"
#include "troops/RestriccionesCivilizacion.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kAncho = 24;
constexpr int kAlto = 16;

// The first byte: which block follows.
constexpr char kCivilizacion = 0;
// Seeds start with this exact byte, but Cargar looks only at whether the byte is odd.
constexpr char kRestricciones = 1;

// The definitions a block names; LiberarDefiniciones frees them.
struct TDefiniciones {
    TDefRaza* raza = nullptr;
    TDefUnidad* unidad = nullptr;
    TDefEstructura* estructura = nullptr;
    TDefHabilidad* habilidad = nullptr;
};

// Rebuilds the registry for each input, so nothing an earlier input did to the definitions carries
// over. On false the registry may be partly filled; the caller frees it in either case.
bool RegistrarDefiniciones(TDefiniciones* definiciones) {
    if (ReiniciarDefiniciones() != 0) {
        return false;
    }
    definiciones->raza = CrearDefinicion<TDefRaza>();
    std::strcpy(definiciones->raza->nombre, "Romanos");
    DarListaDefRazas()->Anyadir(definiciones->raza);
    definiciones->unidad = CrearDefinicion<TDefUnidad>();
    std::strcpy(definiciones->unidad->tipo, "LEGIONARIO");
    DarListaDefUnidades()->Anyadir(definiciones->unidad);
    definiciones->estructura = CrearDefinicion<TDefEstructura>();
    std::strcpy(definiciones->estructura->nombre, "CUARTEL");
    DarListaDefEstructuras()->Anyadir(definiciones->estructura);
    definiciones->habilidad = CrearDefinicion<TDefHabilidad>();
    // The ability takes its name from the table of internal names instead of a copied text, and
    // its registration can fail, so that result decides the function's.
    definiciones->habilidad->nombre = DarNombreInterno(0);
    return RegistrarDefHabilidad(definiciones->habilidad) == 0;
}

// --- restrictions ---

bool MismoRegistro(const TRestriccion& a, const TRestriccion& b) {
    // Definitions are compared as they are held, not by name: both loads must have resolved to the
    // same registered object.
    return a.codigo == b.codigo && a.permitido == b.permitido &&
           a.defEstructura == b.defEstructura && a.habilidad == b.habilidad &&
           a.defUnidad == b.defUnidad;
}

bool MismasRestricciones(const CRestriccionesCivilizacion& a,
                         const CRestriccionesCivilizacion& b) {
    // Equal counts are what lets the loop below follow the second list without testing it for
    // null.
    if (a.DarRegistros().DarNumElementos() != b.DarRegistros().DarNumElementos()) {
        return false;
    }
    const TNodoLista<TRestriccion*>* otro = b.DarRegistros().DarCabeza();
    // Both lists advance together, so the records must match in order as well as in content.
    for (const TNodoLista<TRestriccion*>* nodo = a.DarRegistros().DarCabeza(); nodo;
         nodo = nodo->siguiente, otro = otro->siguiente) {
        if (!MismoRegistro(*nodo->elemento, *otro->elemento)) {
            return false;
        }
    }
    return true;
}

// The questions the training checks and the orders panel ask, then a lifted restriction.
void Preguntar(CRestriccionesCivilizacion* restricciones, const TDefiniciones& definiciones) {
    // Each order is asked about with a unit, with a structure and with neither. The answers are
    // ignored, since arbitrary restrictions have no expected one. The lift comes last, so the
    // questions see the restrictions before it changes them.
    for (int32_t codigo : {ORDEN_ENTRENAR_TROPAS, ORDEN_CONSTRUIR}) {
        (void)restricciones->EstaRestringido(codigo, definiciones.unidad, nullptr, nullptr);
        (void)restricciones->EstaRestringido(codigo, nullptr, definiciones.estructura, nullptr);
        (void)restricciones->EstaRestringido(codigo, nullptr, nullptr, nullptr);
    }
    (void)restricciones->Quitar(ORDEN_CONSTRUIR, nullptr, definiciones.estructura, nullptr);
}

// --- civilizations ---

bool MismaLista(const CLista<int32_t>& a, const CLista<int32_t>& b) {
    // As with the restrictions, the count goes first to keep the second walk from running out.
    // Order matters: 7, 9 is not the same list as 9, 7.
    if (a.DarNumElementos() != b.DarNumElementos()) {
        return false;
    }
    const TNodoLista<int32_t>* otro = b.DarCabeza();
    for (const TNodoLista<int32_t>* nodo = a.DarCabeza(); nodo;
         nodo = nodo->siguiente, otro = otro->siguiente) {
        if (nodo->elemento != otro->elemento) {
            return false;
        }
    }
    return true;
}

bool MismaZona(const TZonaVision& a, const TZonaVision& b) {
    // The position is compared byte by byte, so a coordinate that is not a number still equals its
    // copy, which a floating-point comparison would deny. The cell counts are compared here too,
    // so that the loop below can index both zones.
    if (std::memcmp(&a.posicion, &b.posicion, sizeof a.posicion) != 0 || a.radio != b.radio ||
        a.tiempo != b.tiempo || a.duenyo != b.duenyo || a.bandera != b.bandera ||
        std::strcmp(a.nombre, b.nombre) != 0 ||
        a.celdas.DarNumElementos() != b.celdas.DarNumElementos()) {
        return false;
    }
    for (int i = 0; i < a.celdas.DarNumElementos(); i++) {
        if (a.celdas[i] != b.celdas[i]) {
            return false;
        }
    }
    return true;
}

// The civilizations are not const because their zones are reached through a mutable reference.
bool MismasZonas(CCivilizacion& a, CCivilizacion& b) {
    CVectorDinamico<TZonaVision*>& zonas = a.DarZonasIluminadas();
    CVectorDinamico<TZonaVision*>& otras = b.DarZonasIluminadas();
    if (zonas.DarNumElementos() != otras.DarNumElementos()) {
        return false;
    }
    for (int i = 0; i < zonas.DarNumElementos(); i++) {
        // Zones are compared by content: each civilization holds its own zone objects, so their
        // pointers say nothing about equality.
        if (!MismaZona(*zonas[i], *otras[i])) {
            return false;
        }
    }
    return true;
}

bool MismasCuentas(const CCivilizacion& a, const CCivilizacion& b) {
    using FCuenta = int32_t (CCivilizacion::*)() const;
    // Each getter of the list is called on both civilizations through a member pointer. A saved
    // number missing from this list could be lost by a save without the comparison noticing, so a
    // new one belongs here.
    for (FCuenta cuenta :
         {&CCivilizacion::DarIndice, &CCivilizacion::DarIndiceColor, &CCivilizacion::DarEquipo,
          &CCivilizacion::DarMaxTropas, &CCivilizacion::DarMaxUnidades,
          &CCivilizacion::DarMaxExploradores, &CCivilizacion::DarMaxMedicos,
          &CCivilizacion::DarMaxCenturiones, &CCivilizacion::DarNumCenturiones,
          &CCivilizacion::DarExperiencia, &CCivilizacion::DarExperienciaTotal,
          &CCivilizacion::DarExperienciaPorHonor, &CCivilizacion::DarPuntosHonor,
          &CCivilizacion::DarPCUUsados, &CCivilizacion::DarPCTUsados,
          &CCivilizacion::DarLimitePCU, &CCivilizacion::DarLimitePCT,
          &CCivilizacion::DarUnidadesEntrenadas, &CCivilizacion::DarUnidadesMatadas,
          &CCivilizacion::DarUnidadesPerdidas, &CCivilizacion::DarPosicionInicialX,
          &CCivilizacion::DarPosicionInicialZ}) {
        if ((a.*cuenta)() != (b.*cuenta)()) {
            return false;
        }
    }
    return true;
}

bool MismasListas(const CCivilizacion& a, const CCivilizacion& b) {
    using FLista = const CLista<int32_t>& (CCivilizacion::*)() const;
    // The same scheme for the lists of numbers; a new saved list has to be added here to be
    // compared.
    for (FLista lista : {&CCivilizacion::DarPueblos, &CCivilizacion::DarExploradores,
                         &CCivilizacion::DarMedicos, &CCivilizacion::DarEspeciales,
                         &CCivilizacion::DarEspecialesConNombre}) {
        if (!MismaLista((a.*lista)(), (b.*lista)())) {
            return false;
        }
    }
    return true;
}

bool MismosRestos(CCivilizacion& a, CCivilizacion& b) {
    // True when either side lacks restrictions. The pointers are then compared directly, which
    // holds only if both are null; with both present, the contents are compared. This keeps the
    // dereferences below from meeting a null.
    const bool sinRestricciones = !a.DarRestricciones() || !b.DarRestricciones();
    // The views compare the text of the names, not their addresses. The race and the visibility
    // map are compared as returned, since both civilizations take them from the same registry and
    // world. Of the troops, only the number is compared.
    return std::string_view(a.DarNombre()) == b.DarNombre() &&
           std::u16string_view(a.DarNombreAncho()) == b.DarNombreAncho() &&
           a.EsNeutral() == b.EsNeutral() && a.EsHumana() == b.EsHumana() &&
           a.EsLocal() == b.EsLocal() && a.EstaDerrotada() == b.EstaDerrotada() &&
           a.EstaRevelada() == b.EstaRevelada() && a.DarRaza() == b.DarRaza() &&
           a.DarMapaVisibilidad() == b.DarMapaVisibilidad() &&
           a.DarTropas().DarNumElementos() == b.DarTropas().DarNumElementos() &&
           (sinRestricciones ? a.DarRestricciones() == b.DarRestricciones()
                             : MismasRestricciones(*a.DarRestricciones(), *b.DarRestricciones()));
}

bool MismaCivilizacion(CCivilizacion& a, CCivilizacion& b) {
    return MismasCuentas(a, b) && MismasListas(a, b) && MismasZonas(a, b) && MismosRestos(a, b);
}

void Jugar(CCivilizacion* civilizacion, const TDefiniciones& definiciones) {
    civilizacion->Actualizar();
    // The two calls differ only in their first argument. Withdrawing comes before giving back, so
    // the later steps and the save find the vision restored.
    civilizacion->RehacerVision(false, false, true);
    civilizacion->RehacerVision(true, false, true);
    int32_t pueblo = -1;
    civilizacion->SiguientePueblo(&pueblo);
    (void)civilizacion->SiguienteExplorador();
    (void)civilizacion->SiguienteEspecial();
    (void)civilizacion->NivelCenturion();
    (void)civilizacion->UmbralSiguienteNivel(civilizacion->DarExperiencia());
    (void)civilizacion->PuedeEntrenar(definiciones.unidad, 3);
    (void)civilizacion->UnidadesCombatientes();
    // A civilization can come without restrictions, and Preguntar uses its pointer unchecked.
    if (CRestriccionesCivilizacion* restricciones = civilizacion->DarRestricciones()) {
        Preguntar(restricciones, definiciones);
    }
    // This is the name the Roma seed gives its lit zone, so inputs derived from that seed can have
    // a zone to remove. Coming last, it leaves the zone in place for the steps above.
    civilizacion->QuitarZonaIluminada("torre");
}

// --- seeds ---

// A civilization of the race with a lit zone that revealed two cells, villages, a visibility map
// and restrictions; and one just made, with neither race nor map.
void GuardarSemillas(const char* carpeta, const CContextoSerializacion& contexto,
                     const TDefiniciones& definiciones) {
    // The seeds are made on the context's own world, the same one their saving and loading use.
    CMundo* mundo = contexto.DarMundo();
    CCivilizacion roma;
    fuzz::Exigir(roma.Init(mundo) == 0, "the seed civilization is not made");
    roma.PonerNombre("Roma");
    roma.PonerIndice(1);
    roma.PonerRaza(definiciones.raza);
    // Map 1 exists because PrepararMundo asks for two, so the seeds can only be made after it has
    // succeeded. Index 0 is already taken by the world's own civilization.
    roma.PonerMapaVisibilidad(mundo->DarMapaVisibilidad(1));
    roma.PonerPosicionInicial(4, 9);
    fuzz::Exigir(roma.IluminarZona(CrearVector3(5, 0, 3), 2, 40, true, "torre") &&
                     roma.AnyadirPueblo(7) && roma.AnyadirPueblo(9),
                 "the seed civilization is not filled");
    // Element 0 is there only because the zone was lit just above; the reference must not be taken
    // before that check.
    CVectorDinamico<int32_t>& celdas = roma.DarZonasIluminadas()[0]->celdas;
    // Each cell is packed with one coordinate in the upper 16 bits and the other in the lower: 5
    // << 16 | 3 is 327683 and 6 << 16 | 3 is 393219. The shift binds tighter than the or, so no
    // parentheses are needed.
    fuzz::Exigir(celdas.Insertar(5 << 16 | 3, -1) == 0 && celdas.Insertar(6 << 16 | 3, -1) == 0,
                 "the seed zone is not filled");
    // Borrowed from the civilization, so it is usable only while roma lives; the second seed below
    // saves this same object on its own.
    CRestriccionesCivilizacion* restricciones = roma.DarRestricciones();
    // One restriction names a structure and the other a unit with an ability, then the training
    // order is lifted with no definition given. The seed so passes through both calls and through
    // null and set definitions.
    fuzz::Exigir(restricciones->Introducir(ORDEN_CONSTRUIR, nullptr, definiciones.estructura,
                                           nullptr) == 0 &&
                     restricciones->Introducir(ORDEN_ENTRENAR_TROPAS, definiciones.unidad,
                                               nullptr, definiciones.habilidad) == 0 &&
                     restricciones->Quitar(ORDEN_ENTRENAR_TROPAS, nullptr, nullptr, nullptr) == 0,
                 "the seed restrictions are not filled");
    // The count and character form is needed because the selector is a zero byte: it makes a
    // string of length 1, where a text literal would end at once and give an empty one.
    fuzz::GuardarSemilla(carpeta, "roma.sav", &roma, contexto, std::string(1, kCivilizacion));
    fuzz::GuardarSemilla(carpeta, "restricciones.sav", restricciones, contexto,
                         std::string(1, kRestricciones));

    CCivilizacion nueva;
    fuzz::Exigir(nueva.Init(mundo) == 0, "the seed civilization is not made");
    // Index 2 lies past the world's two visibility maps, 0 and 1, so this seed brings the load an
    // index that has no map.
    nueva.PonerIndice(2);
    fuzz::GuardarSemilla(carpeta, "nueva.sav", &nueva, contexto, std::string(1, kCivilizacion));
}

// The world's own civilization, index 0; then the visibility maps, the first one its.
bool PrepararMundo(CMundo* mundo) {
    if (!fuzz::IniciarMundo(mundo, kAncho, kAlto)) {
        return false;
    }
    auto* galia = new CCivilizacion;
    // Until the world accepts the civilization it belongs to this function, hence the delete when
    // either step fails. The civilization is not offered to the world if its own start fails.
    if (galia->Init(mundo) != 0 || !mundo->AnyadirCivilizacion(galia)) {
        delete galia;
        return false;
    }
    galia->PonerIndice(0);
    // The count of 2 yields indexes 0 and 1: one for the civilization just added, one that a
    // loaded civilization such as the Roma seed can use.
    mundo->CrearMapasVisibilidad(true, 2);
    return true;
}

void Cargar(const uint8_t* datos, size_t tamano, const CContextoSerializacion& contexto,
            const TDefiniciones& definiciones) {
    // The selector byte has to exist before it is read. An input of that byte alone is still
    // loaded, as an empty block.
    if (tamano == 0) {
        return;
    }
    // Even bytes pick the civilization and odd ones the restrictions, so no input is wasted: 6
    // goes to the first, 7 to the second. The byte itself is not part of the block.
    if (datos[0] % 2 == kCivilizacion) {
        // The callbacks say how to use what loaded and how to compare two copies. The lambda holds
        // the definitions by reference, which is enough because they outlive this call.
        fuzz::ComprobarCargaGuardado<CCivilizacion>(
            "civilizacion.sav", datos + 1, tamano - 1, contexto,
            [&](CCivilizacion* civilizacion) { Jugar(civilizacion, definiciones); },
            MismaCivilizacion);
        return;
    }
    // The restrictions are loaded here without a civilization around them, but go through the same
    // questions that Jugar asks of them.
    fuzz::ComprobarCargaGuardado<CRestriccionesCivilizacion>(
        "restricciones.sav", datos + 1, tamano - 1, contexto,
        [&](CRestriccionesCivilizacion* restricciones) {
            Preguntar(restricciones, definiciones);
        },
        MismasRestricciones);
}

}  // namespace

// Registry, world and context are built anew for each input, since playing changes them and a
// result must depend on the input alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    TDefiniciones definiciones;
    if (RegistrarDefiniciones(&definiciones)) {
        // The world's scope closes before the definitions are freed, so its civilizations never
        // outlive the race they may point to.
        CMundo mundo;
        if (PrepararMundo(&mundo)) {
            CContextoSerializacion contexto;
            contexto.PonerMundo(&mundo);
            // This comes after the world and the definitions are ready because the seeds are built
            // from both.
            if (const char* carpeta = fuzz::CarpetaSemillas()) {
                GuardarSemillas(carpeta, contexto, definiciones);
            }
            Cargar(datos, tamano, contexto, definiciones);
        }
    }
    // Runs on each path, including a registration that stopped halfway, so that no definitions
    // remain for the next input.
    LiberarDefiniciones();
    return 0;
}
