/*
 * Reads and saves single route sections and builds the arc that joins two straights.
 * DarTramosRectosVecinos starts at a turn, walks the linked route both ways to the nearest
 * straight and, if asked, crosses the two lines. HacerGiroTramo fills a section as an arc from its
 * centre and ends. The serializers carry one int result through their steps, and the order of
 * those steps is the saved layout, shared by reading and writing.
 */
#include "map/TramoRuta.h"

#include <cmath>
#include <initializer_list>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "world/ContextoSerializacion.h"

namespace {

// The outputs of one side of the turn; any may be null.
struct TLadoGiro {
    TVector2D* direccion = nullptr;
    TVector2D* fin = nullptr;
    TVector2D* inicio = nullptr;
    const TNodoTramo** nodo = nullptr;

    // A side with all its outputs null is not searched, and so cannot make the call succeed.
    bool Pedido() const { return direccion || fin || inicio || nodo; }
};

// Walks from the link along the route (backward or forward) to the first straight section, and
// writes it to the side's outputs. False when the walk finds none.
bool BuscarRecto(const TNodoTramo* nodo, bool haciaAtras, const TLadoGiro& lado) {
    // A node without a section is stepped over like one that is not straight; running off the list
    // leaves nodo null.
    while (nodo && !(nodo->elemento && nodo->elemento->nTipo == TRAMO_RECTO)) {
        nodo = haciaAtras ? nodo->anterior : nodo->siguiente;
    }
    // Nothing has been written yet, so a side without a straight leaves its outputs untouched.
    if (!nodo) {
        return false;
    }
    const TTramoRuta& recto = *nodo->elemento;
    // The plain difference of the ends, not the stored vDireccion, so its length is that of the
    // straight.
    if (lado.direccion) {
        *lado.direccion = recto.vFin.Diferencia(recto.vInicio);
    }
    if (lado.fin) {
        *lado.fin = recto.vFin;
    }
    if (lado.inicio) {
        *lado.inicio = recto.vInicio;
    }
    if (lado.nodo) {
        *lado.nodo = nodo;
    }
    return true;
}

// Plain fields go through the archive as raw bytes of their own size, one at a time.
void Pasar32(CArchivo* archivo, int* resultado, void* valor) {
    SerializarSiOk32(archivo, nullptr, resultado, valor);
}

void PasarPunto(CArchivo* archivo, int* resultado, TVector2D* punto) {
    SerializarFinitosSiOk(archivo, resultado, {&punto->x, &punto->z});
}

// The block step reports failure by its return value; this folds it into the shared result and
// skips the step once an earlier one has failed.
void PasarSaltoBloque(CArchivo* archivo, int* resultado) {
    if (*resultado == 0 && SaltarBloqueArchivo(archivo) != 0) {
        *resultado = 1;
    }
}

}  // namespace

bool DarTramosRectosVecinos(const TNodoTramo* nodo, TVector2D* direccionAntes, TVector2D* finAntes,
                            TVector2D* inicioAntes, const TNodoTramo** nodoAntes,
                            TVector2D* direccionDespues, TVector2D* finDespues,
                            TVector2D* inicioDespues, const TNodoTramo** nodoDespues,
                            TVector2D* cruce) {
    const TLadoGiro antes{direccionAntes, finAntes, inicioAntes, nodoAntes};
    const TLadoGiro despues{direccionDespues, finDespues, inicioDespues, nodoDespues};
    if (!nodo || !nodo->elemento || nodo->elemento->nTipo != TRAMO_GIRO) {
        return false;
    }
    if (!antes.Pedido() && !despues.Pedido() && !cruce) {
        return false;
    }
    // The crossing is computed from the caller's own output slots, hence all four must be given;
    // the inicio outputs play no part in it.
    if (cruce && !(direccionAntes && finAntes && direccionDespues && finDespues)) {
        return false;
    }
    bool resultado = false;
    if (antes.Pedido() && BuscarRecto(nodo->anterior, true, antes)) {
        resultado = true;
    }
    // The searches are independent: finding a straight before the turn does not skip the one after
    // it.
    if (despues.Pedido() && BuscarRecto(nodo->siguiente, false, despues)) {
        resultado = true;
    }
    if (resultado && cruce) {
        // Parallel lines have no crossing: the point stays as it was.
        TVector2D punto;
        if (IntersectarRectas2D(*finAntes, *direccionAntes, *finDespues, *direccionDespues,
                                &punto)) {
            *cruce = punto;
        }
    }
    return resultado;
}

int SerializarTramoRuta(TTramoRuta* tramo, CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!tramo || !archivo || !contexto) {
        return 1;
    }
    int resultado = 0;
    PasarSaltoBloque(archivo, &resultado);
    Pasar32(archivo, &resultado, &tramo->nTipo);
    // All four points are saved whatever the section's type, so the record keeps one layout.
    for (TVector2D* punto : {&tramo->vInicio, &tramo->vFin, &tramo->vDireccion, &tramo->vCentro}) {
        PasarPunto(archivo, &resultado, punto);
    }
    SerializarFinitosSiOk(archivo, &resultado,
                          {&tramo->fRadio, &tramo->fAngulo, &tramo->fAnguloInicio,
                           &tramo->fAnguloFin});
    SerializarSiOk(archivo, nullptr, &resultado, &tramo->bTramoCerrado);
    // A wall that does not resolve on load sets resultado, and the fields after it then keep the
    // values they had.
    SerializarRefMuralla(archivo, contexto, &resultado, &tramo->pMuralla, contexto->DarMundo());
    for (int32_t* valor : {&tramo->nAccion, &tramo->nIdEntrada, &tramo->nIdEstructura}) {
        Pasar32(archivo, &resultado, valor);
    }
    SerializarRefUnionMuralla(archivo, contexto, &resultado, &tramo->pUnion,
                              contexto->DarMundo());
    SerializarSiOk(archivo, nullptr, &resultado, &tramo->bVelocidadPropia);
    SerializarSiOk(archivo, nullptr, &resultado, &tramo->bSaltar);
    SerializarFinitosSiOk(archivo, &resultado, {&tramo->fVelocidadTramo});
    PasarSaltoBloque(archivo, &resultado);
    return resultado;
}

int SerializarContadoresCamino(TContadoresCamino* contadores, CArchivo* archivo,
                               CContextoSerializacion* contexto) {
    if (!contadores || !archivo || !contexto) {
        return 1;
    }
    int resultado = 0;
    PasarSaltoBloque(archivo, &resultado);
    Pasar32(archivo, &resultado, &contadores->visitados);
    Pasar32(archivo, &resultado, &contadores->maximoPorVisitar);
    Pasar32(archivo, &resultado, &contadores->abiertos);
    PasarSaltoBloque(archivo, &resultado);
    return resultado;
}

void HacerGiroTramo(TTramoRuta* giro, const TVector2D& centro, const TVector2D& inicio,
                    const TVector2D& fin) {
    // The arguments are references and the fields are written before the last reads, so none of
    // them may refer to a different field of giro: vInicio passed as fin would be read after it
    // was overwritten.
    giro->nTipo = TRAMO_GIRO;
    giro->vInicio = inicio;
    giro->vFin = fin;
    giro->vCentro = centro;
    const TVector2D desdeA = inicio.Diferencia(centro);
    const TVector2D desdeB = fin.Diferencia(centro);
    giro->fRadio = desdeA.Modulo();
    giro->fAnguloInicio = std::atan2(desdeA.z, desdeA.x);
    // The end angle is kept on the turning side of the start, so their order tells the side.
    float barrido = std::atan2(desdeB.z, desdeB.x) - giro->fAnguloInicio;
    // With a start at 3.0 and an end at -3.0 radians the raw difference is -6.0; normalized it is
    // about 0.283, so the end is kept as 3.283, above the start.
    NormalizarAnguloPi(&barrido);
    giro->fAnguloFin = giro->fAnguloInicio + barrido;
    const TVector2D cuerda = fin.Diferencia(inicio);
    const float longitud = cuerda.Modulo();
    // Ends that nearly coincide have no usable direction, and the division would blow up; a
    // default vector takes its place.
    giro->vDireccion = longitud < 1e-6f ? TVector2D{} : cuerda.Escalar(1.0f / longitud);
    // For a turn this is the chord's heading, not the tangent's: from (1, 0) to (0, 1) about the
    // origin it is 3/4 pi, though the arc sets out at pi/2.
    giro->fAngulo = std::atan2(giro->vDireccion.z, giro->vDireccion.x);
}
