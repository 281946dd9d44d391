/*
 * Turns a tactic's numeric type id into a new object of the matching class. A table holds one
 * creator function per id, and the lookup checks the range, picks the entry and calls it. The
 * position in the table is the id, so inserting or reordering entries changes which class every
 * later id makes.
 */
#include "ai/tactics/Tactica.h"

#include <new>

#include "ai/tactics/TacticaAtacarPorPuente.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "ai/tactics/TacticaAtacarPuntoPorRuta.h"
#include "ai/tactics/TacticaAtacarTropas.h"
#include "ai/tactics/TacticaAtaqueFrontalFort.h"
#include "ai/tactics/TacticaAtaqueDirectoTramposo.h"
#include "ai/tactics/TacticaBerserk.h"
#include "ai/tactics/TacticaCazaYCaptura.h"
#include "ai/tactics/TacticaConquistaPueblo2.h"
#include "ai/tactics/TacticaDefenderPosicion.h"
#include "ai/tactics/TacticaDefensaFortaleza.h"
#include "ai/tactics/TacticaEmboscadaYPatrulla.h"
#include "ai/tactics/TacticaEmboscar.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "ai/tactics/TacticaEscabullirse.h"
#include "ai/tactics/TacticaExploracion3.h"
#include "ai/tactics/TacticaExploracionAcomodada.h"
#include "ai/tactics/TacticaExploracionSeguir.h"
#include "ai/tactics/TacticaExploracionSelectiva.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "ai/tactics/TacticaHuidaLista.h"
#include "ai/tactics/TacticaHuir.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "ai/tactics/TacticaMantenerPosicion.h"
#include "ai/tactics/TacticaMostrarRuta.h"
#include "ai/tactics/TacticaMostrarRutaCarros.h"
#include "ai/tactics/TacticaMoverExploracion.h"
#include "ai/tactics/TacticaOcultarse.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "ai/tactics/TacticaProtegerse.h"
#include "ai/tactics/TacticaReclutarTropas.h"
#include "ai/tactics/TacticaVigiaPueblo.h"

namespace {

using TCrearTactica = CTactica* (*)();

// Gives every class a creator with the same signature, returning the base pointer, so that all of
// them fit in one table. Each class needs a constructor callable without arguments and must derive
// from CTactica.
template <class T>
CTactica* Crear() {
    // The nothrow form makes a failed allocation come back as null instead of an exception, like
    // an unknown id.
    return new (std::nothrow) T();
}

// The class of each type id, from 1; null where the class has not landed yet.
const TCrearTactica kCreadoresTactica[kNumTiposTactica] = {
    Crear<CTacticaConquistaPueblo2>,  // 1
    Crear<CTacticaGestionPueblo2>,  // 2
    Crear<CTacticaVigiaPueblo>,  // 3
    Crear<CTacticaExploracion3>,  // 4
    Crear<CTacticaMostrarRuta>,  // 5
    Crear<CTacticaMostrarRutaCarros>,  // 6
    Crear<CTacticaEmboscadaYPatrulla>,  // 7
    Crear<CTacticaPatrullarGrupo>,  // 8
    Crear<CTacticaEscoltar>,  // 9
    Crear<CTacticaHuir>,  // 10
    Crear<CTacticaAtacarPorPuente>,  // 11
    Crear<CTacticaAtacarPunto>,  // 12
    Crear<CTacticaAtacarTropas>,  // 13
    Crear<CTacticaCazaYCaptura>,  // 14
    Crear<CTacticaLanzarAtaquePunto>,  // 15
    Crear<CTacticaLanzarAtaqueMapaInfluencia>,  // 16
    Crear<CTacticaReclutarTropas>,  // 17
    Crear<CTacticaDefenderPosicion>,  // 18
    Crear<CTacticaMantenerPosicion>,  // 19
    Crear<CTacticaDefensaFortaleza>,  // 20
    Crear<CTacticaAtaqueFrontalFort>,  // 21
    Crear<CTacticaMoverExploracion>,  // 22
    Crear<CTacticaOcultarse>,  // 23
    Crear<CTacticaAtaqueDirectoTramposo>,  // 24
    Crear<CTacticaEscabullirse>,  // 25
    Crear<CTacticaExploracionSeguir>,  // 26
    Crear<CTacticaEmboscar>,  // 27
    Crear<CTacticaProtegerse>,  // 28
    Crear<CTacticaExploracionSelectiva>,  // 29
    Crear<CTacticaExploracionAcomodada>,  // 30
    Crear<CTacticaBerserk>,  // 31
    Crear<CTacticaHuidaLista>,  // 32
    Crear<CTacticaAtacarPuntoPorRuta>,  // 33
};

}  // namespace

// The caller receives a newly allocated object and owns it; nothing here keeps a pointer to it.
// Null can mean an id out of range, an empty entry or no memory, and the caller cannot tell which.
CTactica* CrearTacticaPorTipo(int32_t tipo) {
    // Ids start at 1, so 0 and negative ids are refused before they could index ahead of the
    // table.
    if (tipo < 1 || tipo > kNumTiposTactica) {
        return nullptr;
    }
    // Shifts the id to the zero-based table: id 15 reads entry 14, CTacticaLanzarAtaquePunto, and
    // id 33 reads entry 32.
    const TCrearTactica crear = kCreadoresTactica[tipo - 1];
    // Entries the table does not fill are null, so the pointer is tested before the call.
    return crear ? crear() : nullptr;
}
