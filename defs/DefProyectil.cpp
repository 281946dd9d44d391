/*
 * Turns a projectile block of the definition files into a TDefProyectil and lists it.
 * LeerDefProyectil creates the record and the defence record it owns, then Leer walks the block
 * through the keyword table and stores each value in its field. Symbolic kinds, actions and flags
 * are translated by the name tables. The projectile joins the list only after its block has been
 * read; on failure it is released together with its defence.
 */
#include "defs/DefProyectil.h"

#include <iterator>

#include "base/LectorDatos.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"

namespace {

// The values need only be distinct within this table, since they do no more than link a keyword to
// its case in Leer.
enum : int32_t {
    PC_VIDA_INICIAL = 29,
    PC_NOMBRE = 44,
    PC_IDSOMBRA = 84,
    PC_ANCHO_SOMBRA = 88,
    PC_ALTO_SOMBRA = 89,
    PC_FLAG = 114,
    PC_VISUAL = 137,
    PC_TIEMPO_VIDA = 189,
    PC_DEFENSA = 202,
    PC_PARTICULAS = 224,
    PC_TIPO = 244,
    PC_TIPO_ACCION = 245,
};

const TPalabraClave kClaves[] = {
    {PC_TIPO, "*TIPO"},
    {PC_TIPO_ACCION, "*TIPO_ACCION"},
    {PC_NOMBRE, "*NOMBRE"},
    {PC_VISUAL, "*VISUAL"},
    {PC_VIDA_INICIAL, "*VIDA_INICIAL"},
    {PC_TIEMPO_VIDA, "*TIEMPO_VIDA"},
    {PC_DEFENSA, "*DEFENSA"},
    {PC_FLAG, "*FLAG"},
    {PC_PARTICULAS, "*PARTICULAS"},
    {PC_IDSOMBRA, "*IDSOMBRA"},
    {PC_ANCHO_SOMBRA, "*ANCHO_SOMBRA"},
    {PC_ALTO_SOMBRA, "*ALTO_SOMBRA"},
};

const TValorNombre kTipos[] = {
    {TIPO_FLECHA, "TIPO_FLECHA"},
    {TIPO_FLECHA_BALLESTA, "TIPO_FLECHA_BALLESTA"},
    {TIPO_FLECHA_FUEGO, "TIPO_FLECHA_FUEGO"},
    {TIPO_PIEDRA_CATAPULTA, "TIPO_PIEDRA_CATAPULTA"},
    {TIPO_PILUM, "TIPO_PILUM"},
    {TIPO_FRANCISCA, "TIPO_FRANCISCA"},
    {TIPO_RED, "TIPO_RED"},
    {TIPO_BOLEADORA, "TIPO_BOLEADORA"},
    {TIPO_PIEDRA_HONDERO, "TIPO_PIEDRA_HONDERO"},
};

const TValorNombre kAcciones[] = {
    {TIPO_ACCION_DANYAR, "TIPO_ACCION_DANYAR"},
    {TIPO_ACCION_ATRAPAR, "TIPO_ACCION_ATRAPAR"},
};

const TValorNombre kFlags[] = {
    {FLAG_PERMANECER_ESCENARIO, "FLAG_PERMANECER_ESCENARIO"},
    {FLAG_PERSIGUE_TROPA, "FLAG_PERSIGUE_TROPA"},
    {FLAG_BOSQUE_INACCESIBLE, "FLAG_BOSQUE_INACCESIBLE"},
    {FLAG_REDUCCION_SUELO, "FLAG_REDUCCION_SUELO"},
};

}  // namespace

// Keywords may come in any order, as no case depends on another. The one precondition is that
// defensa already points to a record, because *DEFENSA is read into it.
int TDefProyectil::Leer(CLectorDatos* lector) {
    return LeerBloque(lector, kClaves, [&](int32_t id, CLectorDatos* bloque) {
        int32_t milisegundos;
        switch (id) {
        case PC_TIPO:
            LeerSimbolo(bloque, kTipos, "Tipo de proyectil %s no reconocido", &tipo);
            break;
        case PC_TIPO_ACCION:
            LeerSimbolo(bloque, kAcciones, "Tipo de accion de proyectil %s no reconocido",
                        &accion);
            break;
        case PC_NOMBRE: LeerTexto(bloque, nombre); break;
        case PC_VISUAL: LeerTexto(bloque, visual); break;
        case PC_VIDA_INICIAL: bloque->LeerEntero(&vidaInicial, 0); break;
        // Read into a local first: the file gives milliseconds, the field holds logic ticks.
        case PC_TIEMPO_VIDA:
            bloque->LeerEntero(&milisegundos, 0);
            tiempoVida = MilisegundosATicks(milisegundos);
            break;
        case PC_DEFENSA: return LeerDanyo(defensa, bloque);
        case PC_FLAG:
            LeerFlag(bloque, kFlags, "Flag de tipo de proyectil %s desconocido", &flags);
            break;
        // One keyword carries two values, the text first and then the amount.
        case PC_PARTICULAS:
            LeerTexto(bloque, particulas);
            bloque->LeerFloat(&cantidadParticulas, 1.0f);
            break;
        case PC_IDSOMBRA: bloque->LeerEntero(&idSombra, 0); break;
        case PC_ANCHO_SOMBRA: bloque->LeerFloat(&anchoSombra, 0.0f); break;
        case PC_ALTO_SOMBRA: bloque->LeerFloat(&altoSombra, 0.0f); break;
        default: break;
        }
        return 0;
    });
}

int LeerDefProyectil(CLectorDatos* lector) {
    TDefProyectil* proyectil = CrearDefinicion<TDefProyectil>();
    if (!proyectil) {
        return 1;
    }
    // Set before reading, so that a block without *PARTICULAS keeps 1 instead of the 0 of the
    // field's initialiser.
    proyectil->cantidadParticulas = 1.0f;
    proyectil->defensa = CrearDefinicion<TDanyo>();
    // Without a defence record the block is not read at all and the status is 1.
    int estado = proyectil->defensa ? proyectil->Leer(lector) : 1;
    if (estado == 0 && !DarListaDefProyectiles()->Anyadir(proyectil)) {
        estado = 1;
    }
    if (estado != 0) {
        LiberarDefProyectil(proyectil);
    }
    return estado;
}

void LiberarDefProyectil(TDefProyectil* proyectil) {
    if (proyectil) {
        // The defence goes first, as its pointer is held in the projectile.
        DestruirDefinicion(proyectil->defensa);
        DestruirDefinicion(proyectil);
    }
}
