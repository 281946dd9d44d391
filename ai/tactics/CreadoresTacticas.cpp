/*
 * Builds the tactics that mission scripts name, from a brain and the script values that follow the
 * kind name. A creator usually checks the count and types of its values, looks the named things up
 * in the brain's world, and then allocates and initialises the tactic. Small helpers share the
 * lookups, the error text and the simplest constructions. A successful creator gives up ownership
 * to its caller; a failed one returns null, with a message in the caller's buffer in many cases
 * but not in all.
 */
#include "ai/tactics/CreadoresTacticas.h"

#include <cstring>
#include <memory>
#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroRutas.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParamsPareja.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaAtacarPorPuente.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "ai/tactics/TacticaAtacarTropas.h"
#include "ai/tactics/TacticaAtaqueDirectoTramposo.h"
#include "ai/tactics/TacticaAtaqueFrontalFort.h"
#include "ai/tactics/TacticaCazaYCaptura.h"
#include "ai/tactics/TacticaDefensaFortaleza.h"
#include "ai/tactics/TacticaEmboscadaYPatrulla.h"
#include "ai/tactics/TacticaEmboscar.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "ai/tactics/TacticaExploracionSeguir.h"
#include "ai/tactics/TacticaHuir.h"
#include "ai/tactics/TacticaMantenerPosicion.h"
#include "ai/tactics/TacticaMostrarRuta.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "ai/tactics/TacticaProtegerse.h"
#include "ai/tactics/TacticaReclutarTropas.h"
#include "map/MapaLogico.h"
#include "script/ValorScript.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Ente.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

// Lets the creators ask for the world before knowing whether there is a brain; without one the
// world is null too.
CMundo* MundoDe(const CCerebroIA* cerebro) {
    return cerebro ? cerebro->DarMundo() : nullptr;
}

// The message with the named text in the caller's buffer; always null, the failed result.
CTactica* Fallo(char* error, size_t tamError, const char* mensaje, const char* nombre = "") {
    EscribirMensajeIA(error, tamError, mensaje, nombre);
    return nullptr;
}

// The live troop of the id, or null.
CTropa* TropaViva(CMundo* mundo, int32_t id) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    // The type is tested before the cast because the table also holds entities that are not
    // troops, which a static_cast would not notice.
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

// The free troops of the group join in order, each marked taken by the script, until their power
// reaches the wanted (truncated; below 1 none joins).
void DarTropasDeGrupo(CTacticaAtacarPunto* tactica, CMundo* mundo, const TGrupoTropas& grupo,
                      float potenciaQuerida) {
    const int32_t querida = TruncarFloatScript(potenciaQuerida);
    int32_t suma = 0;
    // The sum is tested before a troop joins, so the last one may overshoot. Wanting 250.9 gives
    // 250; with troops of 100 the sums 0, 100 and 200 let three join, and 300 ends the walk.
    for (const auto* nodo = grupo.tropas.DarCabeza(); nodo && suma < querida;
         nodo = nodo->siguiente) {
        CTropa* tropa = TropaViva(mundo, nodo->elemento);
        // Ids without a live troop and troops already marked add nothing to the sum, so the walk
        // goes on to later troops to make up the power. If the group runs out first, the tactic
        // simply gets less than was wanted.
        if (!tropa || tropa->DarMarcaIA()) {
            continue;
        }
        tactica->AddTropa(tropa->DarHandle(), nullptr);
        // Marking at once keeps a later call from choosing the same troop while the mark stands,
        // and also a repeat of its id in this list.
        tropa->PonerMarcaIA(true);
        suma += PotenciaTropa(tropa);
    }
}

// The route the first argument names in the world's bank; null, with the message, when it is
// not a text or names no route. No argument: null without a message.
CRuta* RutaDeArgumento(CMundo* mundo, const CValorScript* argumentos, int cuenta, char* error,
                       size_t tamError) {
    // The caller sees the same null as for an unknown route, but its error text is left untouched.
    if (cuenta < 1) {
        return nullptr;
    }
    if (!EsTextoScript(argumentos[0])) {
        (void)Fallo(error, tamError, "El parámetro [0] no es de tipo cadena");
        return nullptr;
    }
    // A world without a route registry, or no world at all, ends in the same message as a name the
    // registry does not know.
    const CRegistroRutas* registro = mundo ? mundo->DarRegistroRutas() : nullptr;
    CRuta* ruta = registro ? registro->BuscarRuta(argumentos[0].DarTexto()) : nullptr;
    if (!ruta) {
        (void)Fallo(error, tamError, "La ruta [%s] no existe", argumentos[0].DarTexto());
    }
    return ruta;
}

// The kinds whose initialisation takes only the brain.
template <class TTactica>
CTactica* CrearConCerebro(CCerebroIA* cerebro) {
    // The unique_ptr destroys the tactic if Init fails, and release hands it to the caller on
    // success. The nothrow form turns lack of memory into a null that the same test catches.
    // Neither failure writes a message, since this helper has no error buffer.
    std::unique_ptr<TTactica> tactica(new (std::nothrow) TTactica());
    if (!tactica || tactica->Init(cerebro) != 0) {
        return nullptr;
    }
    return tactica.release();
}

// A tactic after listed enemies: each text names a troop or a soldier to add, in order; other
// values are skipped. A name that matches neither fails with "<creator>: La tropa %s no existe".
template <class TTactica>
CTactica* CrearConObjetivos(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                            char* error, size_t tamError, const char* creador) {
    std::unique_ptr<CTactica> hecha(CrearConCerebro<TTactica>(cerebro));
    // The cast down is sound because CrearConCerebro was asked for exactly this type. If it
    // failed, tactica is null, the loop does not run and null is returned without a message.
    auto* tactica = static_cast<TTactica*>(hecha.get());
    for (int i = 0; tactica && i < cuenta; i++) {
        if (!EsTextoScript(argumentos[i])) {
            continue;
        }
        const CEnte* ente = BuscarEntePorNombre(MundoDe(cerebro), argumentos[i].DarTexto());
        // A soldier's own handle is added, not that of its troop. Entities of other kinds, such as
        // a structure, are refused like an unknown name.
        if (!ente || (ente->DarTipo() != TIPO_TROPA && ente->DarTipo() != TIPO_UNIDAD)) {
            EscribirMensajeIA(error, tamError, "%s: La tropa %s no existe", creador,
                              argumentos[i].DarTexto());
            // Leaving here destroys the tactic held by hecha together with the targets added so
            // far: one wrong name cancels the whole tactic.
            return nullptr;
        }
        (void)tactica->AnyadirObjetivo(ente->DarHandle());
    }
    return hecha.release();
}

}  // namespace

// Accepts two forms, told apart by the count alone: a point (x, y), or a group name, a power and a
// point (name, power, x, y). Only the second brings troops with it.
CTactica* CrearTacticaAtacarPunto(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                                  char* error, size_t tamError) {
    CMundo* mundo = MundoDe(cerebro);
    const TGrupoTropas* grupo = nullptr;
    // Three values count as the short form, whose third is ignored; values after the fourth are
    // ignored in the long form. The types are checked here because the point is read further down
    // without another test.
    if (cuenta < 4) {
        if (cuenta < 2 || !EsFloatScript(argumentos[0]) || !EsFloatScript(argumentos[1])) {
            return Fallo(error, tamError, "CrearTacticaAtacarPunto::Número de parámetros erróneo");
        }
    } else {
        if (!EsTextoScript(argumentos[0])) {
            return Fallo(error, tamError,
                         "CrearTacticaAtacarPunto::El parámetro[0] no es de tipo cadena");
        }
        // A world without mission data is reported as a missing group. Past this branch a non-null
        // grupo is also the sign that the long form was used.
        const CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
        grupo = datos ? datos->BuscarGrupo(argumentos[0].DarTexto()) : nullptr;
        if (!grupo) {
            return Fallo(error, tamError, "CrearTacticaAtacarPunto::El grupo [%s] no existe",
                         argumentos[0].DarTexto());
        }
        if (!EsFloatScript(argumentos[1])) {
            return Fallo(error, tamError,
                         "CrearTacticaAtacarPunto::El parámetro[1] no es de tipo número");
        }
        if (!EsFloatScript(argumentos[2]) || !EsFloatScript(argumentos[3])) {
            return Fallo(error, tamError,
                         "CrearTacticaAtacarPunto::El parámetro[2,3] no es de tipo número");
        }
    }
    // The point starts at value 2 after a group name and its power, and at value 0 in the short
    // form; the checks above guarantee that both coordinates exist and are numbers.
    const int primero = grupo ? 2 : 0;
    TVector2D punto =
        CrearVector2D(argumentos[primero].DarFloat(), argumentos[primero + 1].DarFloat());
    // Only the short form has its point adjusted by the map; with a group the script's coordinates
    // go to the tactic as given.
    if (!grupo && mundo) {
        mundo->DarMapa().AjustarPunto(&punto);
    }
    std::unique_ptr<CTacticaAtacarPunto> tactica(new (std::nothrow) CTacticaAtacarPunto());
    if (!tactica || tactica->Init(punto, cerebro) != 0) {
        return nullptr;
    }
    // Troops join only once Init has succeeded, so a tactic that could not be started leaves no
    // troop marked as taken.
    if (grupo) {
        DarTropasDeGrupo(tactica.get(), mundo, *grupo, argumentos[1].DarFloat());
    }
    return tactica.release();
}

CTactica* CrearTacticaAtacarTropas(CCerebroIA* cerebro, const CValorScript* argumentos,
                                   int cuenta, char* error, size_t tamError) {
    // The literal is only the prefix of the error message. With no values at all the tactic is
    // still made, with no target added.
    return CrearConObjetivos<CTacticaAtacarTropas>(cerebro, argumentos, cuenta, error, tamError,
                                                   "CrearTacticaAtacarTropas");
}

CTactica* CrearTacticaAtaqueDirectoTramposo(CCerebroIA* cerebro, const CValorScript* argumentos,
                                            int cuenta, char* error, size_t tamError) {
    // Reads its values by the same rules as CrearTacticaAtacarTropas; only the tactic's class and
    // the message prefix differ.
    return CrearConObjetivos<CTacticaAtaqueDirectoTramposo>(cerebro, argumentos, cuenta, error,
                                                            tamError,
                                                            "CrearTacticaAtaqueDirectoTramposo");
}

CTactica* CrearTacticaAtacarPorPuente(CCerebroIA* cerebro, const CValorScript* argumentos,
                                      int cuenta, char* error, size_t tamError) {
    // The count must be exactly three (x, y, structure name), which also makes the reads of values
    // 0 to 2 below valid.
    if (cuenta != 3) {
        return Fallo(error, tamError,
                     "CrearTacticaAtacarPorPuente: número de parámetros incorrecto");
    }
    if (!EsFloatScript(argumentos[0]) || !EsFloatScript(argumentos[1]) ||
        !EsTextoScript(argumentos[2])) {
        return Fallo(error, tamError, "CrearTacticaAtacarPorPuente: tipo de params incorrecto");
    }
    // The name serves only as a condition: an entity of type TIPO_EA must bear it, but the tactic
    // itself is given just the point.
    const CEnte* estructura = BuscarEntePorNombre(MundoDe(cerebro), argumentos[2].DarTexto());
    if (!estructura || estructura->DarTipo() != TIPO_EA) {
        return Fallo(error, tamError, "CrearTacticaAtacarPorPuente: El pueblo %s no existe",
                     argumentos[2].DarTexto());
    }
    std::unique_ptr<CTacticaAtacarPorPuente> tactica(new (std::nothrow) CTacticaAtacarPorPuente());
    const TVector2D punto = CrearVector2D(argumentos[0].DarFloat(), argumentos[1].DarFloat());
    if (!tactica || tactica->Init(cerebro, punto) != 0) {
        return nullptr;
    }
    return tactica.release();
}

CTactica* CrearTacticaAtaqueFrontalFort(CCerebroIA* cerebro, const CValorScript*, int, char* error,
                                        size_t tamError) {
    std::unique_ptr<CTacticaAtaqueFrontalFort> tactica(new (std::nothrow)
                                                           CTacticaAtaqueFrontalFort());
    // The script's values are not read. Lack of memory and a refused Init share one message,
    // whereas several other creators fail silently at this step.
    if (!tactica || tactica->Init(cerebro, 0, -1) != 0) {
        return Fallo(error, tamError, "No se pudo crear TacticaAtaqueFrontalFort");
    }
    return tactica.release();
}

CTactica* CrearTacticaMantenerPosicion(CCerebroIA* cerebro, const CValorScript* argumentos,
                                       int cuenta, char* error, size_t tamError) {
    // A value that is not a number would give the group a point of stray bytes.
    if (cuenta != 0 && (cuenta != 2 || !EsFloatScript(argumentos[0]) ||
                        !EsFloatScript(argumentos[1]))) {
        return Fallo(error, tamError,
                     "CrearTacticaMantenerPosicion::Número de parámetros erroneo!!!!!!!!!!!!!!!");
    }
    // Without values the zero point is only a filler: Init then receives a null pointer instead of
    // its address, so (0, 0) is not mistaken for a place the script chose.
    const TVector2D punto = cuenta == 2
                                ? CrearVector2D(argumentos[0].DarFloat(), argumentos[1].DarFloat())
                                : TVector2D{0.0f, 0.0f};
    std::unique_ptr<CTacticaMantenerPosicion> tactica(new (std::nothrow)
                                                          CTacticaMantenerPosicion());
    if (!tactica || tactica->Init(cerebro, cuenta == 2 ? &punto : nullptr, 0, false) != 0) {
        return nullptr;
    }
    return tactica.release();
}

CTactica* CrearTacticaReclutarTropas(CCerebroIA* cerebro, const CValorScript* argumentos,
                                     int cuenta, char* error, size_t tamError) {
    // A missing or non-text value becomes an empty text, so that both the lookup and the error
    // message have a valid string to work with.
    const char* nombreTropa =
        cuenta >= 1 && EsTextoScript(argumentos[0]) ? argumentos[0].DarTexto() : "";
    const CEnte* reclutador = BuscarEntePorNombre(MundoDe(cerebro), nombreTropa);
    if (!reclutador) {
        return Fallo(error, tamError, "CrearTacticaReclutarTropas: La tropa %s no existe",
                     nombreTropa);
    }
    const char* nombreCivilizacion =
        cuenta >= 2 && EsTextoScript(argumentos[1]) ? argumentos[1].DarTexto() : "";
    const CMundo* mundo = MundoDe(cerebro);
    // The second value is read after the recruiter has been found, so when both names are wrong
    // the message speaks of the troop.
    const CCivilizacion* origen =
        mundo ? mundo->BuscarObjetoPorNombre(nombreCivilizacion) : nullptr;
    if (!origen) {
        return Fallo(error, tamError, "CrearTacticaReclutarTropas: La civilizacion %s no existe",
                     nombreCivilizacion);
    }
    std::unique_ptr<CTacticaReclutarTropas> tactica(new (std::nothrow) CTacticaReclutarTropas());
    if (!tactica ||
        tactica->Init(cerebro, reclutador->DarHandle(), origen->DarIndice()) != 0) {
        return nullptr;
    }
    return tactica.release();
}

CTactica* CrearTacticaPatrullarGrupo(CCerebroIA* cerebro, const CValorScript* argumentos,
                                     int cuenta, char* error, size_t tamError) {
    // On a null route RutaDeArgumento has already written the message, if there is one, so nothing
    // is added here. A script that gives no route gets null and an unchanged error text.
    CRuta* ruta = RutaDeArgumento(MundoDe(cerebro), argumentos, cuenta, error, tamError);
    // Nothing is allocated without a route, so the single test below covers a missing route, lack
    // of memory and, through Init, a tactic that cannot start.
    std::unique_ptr<CTacticaPatrullarGrupo> tactica(
        ruta ? new (std::nothrow) CTacticaPatrullarGrupo() : nullptr);
    if (!tactica || tactica->Init(cerebro, ruta, 0) != 0) {
        return nullptr;
    }
    return tactica.release();
}

CTactica* CrearTacticaEmboscadaYPatrulla(CCerebroIA* cerebro, const CValorScript* argumentos,
                                         int cuenta, char* error, size_t tamError) {
    // A null brain ends here as well: it has no world, without a world no route is found, and so
    // Init is not reached.
    CRuta* ruta = RutaDeArgumento(MundoDe(cerebro), argumentos, cuenta, error, tamError);
    std::unique_ptr<CTacticaEmboscadaYPatrulla> tactica(
        ruta ? new (std::nothrow) CTacticaEmboscadaYPatrulla() : nullptr);
    if (!tactica ||
        tactica->Init(MundoDe(cerebro), cerebro ? cerebro->DarCivilizacion() : nullptr, cerebro,
                      ruta) != 0) {
        return nullptr;
    }
    return tactica.release();
}

CTactica* CrearTacticaEmboscar(CCerebroIA* cerebro, const CValorScript*, int, char*, size_t) {
    std::unique_ptr<CTacticaEmboscar> tactica(new (std::nothrow) CTacticaEmboscar());
    // There are no values to check, so the only failures are lack of memory and a refused Init,
    // both without a message. World and civilisation are taken from the brain, or are null without
    // one.
    if (!tactica ||
        tactica->Init(MundoDe(cerebro), cerebro ? cerebro->DarCivilizacion() : nullptr,
                      cerebro) != 0) {
        return nullptr;
    }
    return tactica.release();
}

CTactica* CrearTacticaProtegerse(CCerebroIA* cerebro, const CValorScript*, int, char*, size_t) {
    // Any values after the kind name are ignored, and a failure leaves the caller's error text as
    // it was.
    return CrearConCerebro<CTacticaProtegerse>(cerebro);
}

CTactica* CrearTacticaCazaYCaptura(CCerebroIA* cerebro, const CValorScript*, int, char*, size_t) {
    return CrearConCerebro<CTacticaCazaYCaptura>(cerebro);
}

CTactica* CrearTacticaSeguirTropa(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                                  char* error, size_t tamError) {
    // Extra values are refused rather than ignored, unlike in the creators that test only for a
    // minimum count.
    if (cuenta != 1) {
        return Fallo(error, tamError, "CrearTacticaSeguirTropa: número de parámetros incorrecto");
    }
    if (!EsTextoScript(argumentos[0])) {
        return Fallo(error, tamError, "CrearTacticaSeguirTropa: tipo de params incorrecto");
    }
    const CEnte* ente = BuscarEntePorNombre(MundoDe(cerebro), argumentos[0].DarTexto());
    // Only a troop can be followed: the name of a soldier, accepted by the creators that take a
    // list of targets, is refused here.
    if (!ente || ente->DarTipo() != TIPO_TROPA) {
        return Fallo(error, tamError, "CrearTacticaSeguirTropa: La tropa %s no existe",
                     argumentos[0].DarTexto());
    }
    std::unique_ptr<CTacticaExploracionSeguir> tactica(new (std::nothrow)
                                                           CTacticaExploracionSeguir());
    // The tactic keeps no tie to the entity found here through this call; it receives the handle
    // alone.
    if (!tactica || tactica->Init(cerebro, ente->DarHandle()) != 0) {
        return nullptr;
    }
    return tactica.release();
}

CTactica* CrearTacticaHuir(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                           char* error, size_t tamError) {
    // Checked first because value 0 is read straight afterwards.
    if (cuenta < 1) {
        return Fallo(error, tamError,
                     "La tactica 'Huir' necesita la zona por donde se va a escapar");
    }
    CMundo* mundo = MundoDe(cerebro);
    CZona* zona = nullptr;
    if (EsTextoScript(argumentos[0])) {
        // A text has to name a zone of the world's list; with no world the lookup is skipped and
        // the zone is reported as missing.
        const TEntradaZona* entrada =
            mundo ? mundo->DarListaZonas().BuscarPorNombre(argumentos[0].DarTexto()) : nullptr;
        if (!entrada) {
            return Fallo(error, tamError, "No existe la Zona [%s]", argumentos[0].DarTexto());
        }
        zona = entrada->zona;
    }
    std::unique_ptr<CTacticaHuir> tactica(new (std::nothrow) CTacticaHuir());
    // World and civilisation are passed beside the brain because this Init takes them separately;
    // a failure here gets a message of its own.
    if (!tactica ||
        tactica->Init(mundo, cerebro ? cerebro->DarCivilizacion() : nullptr, cerebro, zona) != 0) {
        return Fallo(error, tamError, "Error al crear la táctica Huir");
    }
    return tactica.release();
}

CTactica* CrearTacticaMostrarRuta(CCerebroIA* cerebro, const CValorScript* argumentos,
                                  int cuenta, char* error, size_t tamError) {
    // Without any value the result is null and no message is written, as RutaDeArgumento does for
    // the same case.
    if (cuenta < 1) {
        return nullptr;
    }
    CMundo* mundo = MundoDe(cerebro);
    CRuta* ruta = RutaDeArgumento(mundo, argumentos, cuenta, error, tamError);
    if (cuenta < 2 || !EsTextoScript(argumentos[1])) {
        return Fallo(error, tamError, "El parámetro [1] no es de tipo cadena");
    }
    // This is the civilisation to be guided, named by the script; the brain's own one goes to Init
    // separately.
    CCivilizacion* guiada = mundo ? mundo->BuscarObjetoPorNombre(argumentos[1].DarTexto()) : nullptr;
    if (!guiada) {
        return Fallo(error, tamError, "La civilizacion [%s] no existe", argumentos[1].DarTexto());
    }
    // The route is tested only now, after the second value. If it was not found tactica stays
    // null, and the message RutaDeArgumento wrote is the one the caller sees.
    std::unique_ptr<CTacticaMostrarRuta> tactica(ruta ? new (std::nothrow) CTacticaMostrarRuta()
                                                      : nullptr);
    if (!tactica ||
        tactica->Init(mundo, cerebro ? cerebro->DarCivilizacion() : nullptr, cerebro, ruta,
                      guiada) != 0) {
        return nullptr;
    }
    return tactica.release();
}

CTactica* CrearTacticaDefensaFortaleza(CCerebroIA* cerebro, const CValorScript* argumentos,
                                       int cuenta, char* error, size_t tamError) {
    CMundo* mundo = MundoDe(cerebro);
    // What is tested is the map's fortress 0. The script's first value does not choose a fortress;
    // it only fills in the name in the message, and is left empty there when it is missing or not
    // a text.
    if (!mundo || !mundo->DarMapa().DarFortaleza(0)) {
        return Fallo(error, tamError, "CrearTacticaDefensaFortaleza: La fortaleza %s no existe",
                     cuenta > 0 && EsTextoScript(argumentos[0]) ? argumentos[0].DarTexto() : "");
    }
    auto* tactica = new (std::nothrow) CTacticaDefensaFortaleza();
    if (tactica) {
        (void)tactica->Init(cerebro, 0);
    }
    return tactica;
}

namespace {

// The escort compositions scripts name, by index.
constexpr const char* kComposicionesEscolta[kNumComposicionesEscolta] = {
    "NINGUNO",           "PIQUEROS_Y_ARQUEROS",        "PESADA_Y_ARQUEROS",
    "PIQUEROS_Y_PESADA", "CABALLERIA_ESPECIAL_GERMANA", "LIGERA_Y_ARQUEROS",
    "ARQUEROS_PROFESIONALES", "CABALLERIA",
};

// The composition's index, or -1 for a value that names none.
int32_t ComposicionEscolta(const CValorScript& valor) {
    if (!EsTextoScript(valor)) {
        return -1;
    }
    // The position in the table is the number handed to the escort tactic, so reordering the names
    // changes what scripts get: "CABALLERIA" gives 7. Names are compared whole and with case, so
    // it does not stop at "CABALLERIA_ESPECIAL_GERMANA" at 4. Every slot must hold a name, since
    // strcmp cannot take the null that a larger kNumComposicionesEscolta would leave.
    for (int32_t i = 0; i < kNumComposicionesEscolta; i++) {
        if (std::strcmp(kComposicionesEscolta[i], valor.DarTexto()) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

CTactica* CrearTacticaEscoltar(CCerebroIA* cerebro, const CValorScript* argumentos, int cuenta,
                               char* error, size_t tamError) {
    CMundo* mundo = MundoDe(cerebro);
    // Bad values are not reported one by one: a missing value, a non-text, an unknown name and an
    // entity that is not a troop all leave tropa null and meet in the single test below.
    CEnte* ente = cuenta >= 1 && EsTextoScript(argumentos[0])
                      ? BuscarEntePorNombre(mundo, argumentos[0].DarTexto())
                      : nullptr;
    CTropa* tropa = ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
    const int32_t composicion = cuenta >= 2 ? ComposicionEscolta(argumentos[1]) : -1;
    // Index 0, "NINGUNO", is a valid composition, so only a negative one is refused.
    if (!tropa || composicion < 0) {
        return Fallo(error, tamError,
                     "Parámetro(s) inválido(s) En la creación de la táctica de escolta");
    }
    const CCivilizacion* propia = cerebro ? cerebro->DarCivilizacion() : nullptr;
    // Ownership is compared by civilisation index. A brain or a troop without a civilisation is
    // refused too, before either index is read.
    if (!propia || !tropa->DarCivilizacion() ||
        tropa->DarCivilizacion()->DarIndice() != propia->DarIndice()) {
        return Fallo(error, tamError,
                     "La tropa a escoltar no pertenece a la civilización de la estrategia");
    }
    auto* tactica = new (std::nothrow) CTacticaEscoltar();
    if (tactica) {
        (void)tactica->Init(mundo, tropa, composicion, cerebro);
    }
    return tactica;
}
