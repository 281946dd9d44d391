/*
 * Turns a tree of plain records into the bytes of a chunked model file, all in memory. The writer
 * walks the tree from the top down and its helpers append to one shared buffer, so the order of
 * the calls is the layout of the file. A chunk is opened with its size left blank and closed once
 * its contents are in, which fills the size in. The kind of an object picks one of four body
 * layouts, and the kind of a bone track decides which key fields go out. Textures go through a
 * separate function with a buffer of its own.
 */
#pragma once
// Model (.pba) and model texture (.ptx) files written from plain records, field by field,
// little-endian, in the order the loader takes them. Every count is written from the records
// unless a record gives one of its own, so tests can write damaged files as easily as sound ones.
//
// Header only, so the model generator, the tests and the fuzz seeds share it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine3d/models/MallasModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/models/PistasAnimacion.h"

namespace pba {

struct THuesoPBA {
    std::string nombre;
    int32_t padre = -1;
    TCuaternion rotacion;
    TVector3 posicion;
};

// The bone is given by name here, while a bone track refers to its bone by number.
struct TGrupoPBA {
    std::string hueso;
    std::vector<TVerticeHueso> vertices;
};

// The object's kind decides which of these fields reach the file; the others are ignored without
// complaint. Kind 2, for instance, writes just the material and the indices.
struct TSubmallaPBA {
    int32_t material = -1;
    int32_t tipoMaterial = 0;
    std::vector<uint16_t> indices;
    std::vector<std::string> variantes;
    std::vector<TVerticeModelo> vertices;  // kinds 1 and 5
    int32_t numVertices = 0;               // kind 3: its share of the object's vertices
    std::vector<TGrupoPBA> grupos;         // kind 4
};

// tipo selects the body layout and with it the fields that are read, so vertices filled in for
// another kind are silently left out.
struct TObjetoPBA {
    int32_t tipo = kMallaEstatica;
    std::string nombre;
    TVector3 centro;
    float radio = 1.0f;  // squared for kinds 1, 3 and 4, as the file keeps it
    std::vector<TSubmallaPBA> submallas;
    std::vector<TVerticeModelo> vertices;  // kind 3
    int32_t numVertices = -1;              // kind 4's total; -1: the sub-meshes' sum
    std::vector<TPosicionPonderada> posiciones;  // kind 2
    std::vector<TNormalPonderada> normales;
    std::vector<TVerticePonderado> verticesPonderados;
};

struct TPistaHuesoPBA {
    int32_t hueso = 0;
    int32_t tipo = kPistaRotacion;
    int32_t numClaves = -1;  // -1: the keys'
    TVector3 posicionFija;
    std::vector<TClaveHueso> claves;
};

struct TPistaVerticesPBA {
    int32_t objeto = 0;
    int32_t numVertices = 0;
    TVector3 minimo;
    TVector3 maximo;
    std::vector<int32_t> numerosFrame;
    std::vector<uint8_t> bytes;  // numVertices x 3 per frame
};

struct TAnimacionPBA {
    std::string nombre;
    int32_t numFrames = 0;
    std::vector<TPistaHuesoPBA> pistas;
    std::vector<TPistaVerticesPBA> pistasVertices;
};

// version goes out ahead of the model chunk and also decides whether kinds 1, 4 and 5 carry
// variant lists.
struct TModeloPBA {
    int32_t version = 2;
    uint16_t identificador = kBloqueModelo;
    std::string nombre;
    std::vector<THuesoPBA> huesos;
    std::vector<std::string> materiales;
    std::vector<TObjetoPBA> objetos;
    std::vector<TAnimacionPBA> animaciones;
};

class CEscritorPBA {
public:
    std::vector<uint8_t> Escribir(const TModeloPBA& modelo) {
        // Starting empty lets one writer serve several models, and chunk positions are offsets
        // into this buffer.
        bytes.clear();
        Entero(modelo.version);
        // The version word stays outside this chunk, so the chunk's size does not count it.
        const size_t bloque = Empezar(modelo.identificador);
        Nombre(modelo.nombre);
        Esqueleto(modelo.huesos);
        // The materials have no chunk of their own: their count and names lie directly in the
        // model chunk, between the skeleton and the objects.
        Entero(int32_t(modelo.materiales.size()));
        for (const std::string& material : modelo.materiales) {
            Nombre(material);
        }
        const size_t objetos = Empezar(0x0310);
        Entero(int32_t(modelo.objetos.size()));
        for (const TObjetoPBA& objeto : modelo.objetos) {
            const size_t inicio = Empezar(0x0311);
            Objeto(objeto, modelo.version);
            Terminar(inicio);
        }
        Terminar(objetos);
        const size_t animaciones = Empezar(0x0320);
        Entero(int32_t(modelo.animaciones.size()));
        for (const TAnimacionPBA& animacion : modelo.animaciones) {
            Animacion(animacion);
        }
        Terminar(animaciones);
        Terminar(bloque);
        return bytes;
    }

private:
    void Palabra(uint32_t valor) {
        // Shifting the bytes out keeps the low byte first on any host: 0x0310 becomes 10 03 00 00.
        for (int i = 0; i < 4; i++) {
            bytes.push_back(uint8_t(valor >> (8 * i)));
        }
    }
    void Entero(int32_t valor) { Palabra(uint32_t(valor)); }
    void Float(float valor) {
        uint32_t bits = 0;
        std::memcpy(&bits, &valor, sizeof(bits));
        Palabra(bits);
    }
    void Vector(const TVector3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Cuaternion(const TCuaternion& q) {
        // w goes first, before x, y and z.
        Float(q.w);
        Float(q.x);
        Float(q.y);
        Float(q.z);
    }
    void Nombre(const std::string& nombre) {
        char campo[kTamNombrePBA] = {};
        // A longer name is cut to the field and a shorter one is padded with zeros. A name that
        // fills the field leaves no terminating zero.
        std::memcpy(campo, nombre.data(), std::min(nombre.size(), sizeof(campo)));
        bytes.insert(bytes.end(), campo, campo + sizeof(campo));
    }
    // Copies the first tam bytes of the record as they lie in memory, so here the byte order and
    // field layout are those of the host and the struct. tam must not exceed the size of T, and
    // changing a record's fields changes the file.
    template <class T>
    void Registro(const T& registro, size_t tam) {
        const auto* b = reinterpret_cast<const uint8_t*>(&registro);
        bytes.insert(bytes.end(), b, b + tam);
    }
    void Indices(const std::vector<uint16_t>& indices) {
        Entero(int32_t(indices.size()));
        for (uint16_t i : indices) {
            bytes.push_back(uint8_t(i));
            bytes.push_back(uint8_t(i >> 8));
        }
    }
    void Variantes(const std::vector<std::string>& variantes) {
        Entero(int32_t(variantes.size()));
        for (const std::string& v : variantes) {
            Nombre(v);
        }
    }
    // Opens a chunk: a 16-bit identifier and four zero bytes for the size. The returned offset
    // must go to Terminar; it stays valid when the buffer grows, as a pointer would not.
    size_t Empezar(uint16_t identificador) {
        const size_t inicio = bytes.size();
        bytes.push_back(uint8_t(identificador));
        bytes.push_back(uint8_t(identificador >> 8));
        Palabra(0);
        return inicio;
    }
    void Terminar(size_t inicio) {
        // The size runs from the identifier to the current end, so it includes the 6 header bytes.
        // Call this right after the chunk's last byte, inner chunks before outer ones. A skeleton
        // with no bones holds just its count and gets 6 + 4 = 10.
        const uint32_t tam = uint32_t(bytes.size() - inicio);
        for (int i = 0; i < 4; i++) {
            bytes[inicio + 2 + size_t(i)] = uint8_t(tam >> (8 * i));
        }
    }

    void Esqueleto(const std::vector<THuesoPBA>& huesos) {
        const size_t inicio = Empezar(0x0302);
        Entero(int32_t(huesos.size()));
        for (const THuesoPBA& hueso : huesos) {
            Nombre(hueso.nombre);
            Entero(hueso.padre);
            Cuaternion(hueso.rotacion);
            Vector(hueso.posicion);
        }
        Terminar(inicio);
    }

    void Objeto(const TObjetoPBA& objeto, int32_t version) {
        Entero(objeto.tipo);
        Nombre(objeto.nombre);
        Vector(objeto.centro);
        Float(objeto.radio);
        switch (objeto.tipo) {
            case kMallaPonderada: Ponderada(objeto); break;
            case kMallaAnimada: Animada(objeto); break;
            case kMallaHuesos: Huesos(objeto, version); break;
            // Kinds without a case of their own, unknown numbers included, get the rigid layout.
            default: Rigida(objeto, version); break;
        }
    }

    void Rigida(const TObjetoPBA& objeto, int32_t version) {
        Entero(int32_t(objeto.submallas.size()));
        for (const TSubmallaPBA& s : objeto.submallas) {
            Entero(s.material);
            Entero(s.tipoMaterial);
            Indices(s.indices);
            if (version >= kVersionVariantes) {
                Variantes(s.variantes);
            }
        }
        // Vertices need a second pass because the file holds the headers and indices of all the
        // sub-meshes before the first vertex list.
        for (const TSubmallaPBA& s : objeto.submallas) {
            Entero(int32_t(s.vertices.size()));
            for (const TVerticeModelo& v : s.vertices) {
                Registro(v, sizeof(v));
            }
        }
    }

    void Ponderada(const TObjetoPBA& objeto) {
        Entero(int32_t(objeto.posiciones.size()));
        for (const TPosicionPonderada& p : objeto.posiciones) {
            // The sizes in this method are fixed numbers, not sizeof, so a record that grows in
            // memory still writes the same leading bytes. Each record must be at least that large.
            Registro(p, 24);
        }
        Entero(int32_t(objeto.normales.size()));
        for (const TNormalPonderada& n : objeto.normales) {
            Registro(n, 16);
        }
        Entero(int32_t(objeto.verticesPonderados.size()));
        for (const TVerticePonderado& v : objeto.verticesPonderados) {
            Registro(v, 20);
        }
        Entero(int32_t(objeto.submallas.size()));
        for (const TSubmallaPBA& s : objeto.submallas) {
            Entero(s.material);
            Indices(s.indices);
        }
    }

    void Animada(const TObjetoPBA& objeto) {
        Entero(int32_t(objeto.vertices.size()));
        for (const TVerticeModelo& v : objeto.vertices) {
            Registro(v, sizeof(v));
        }
        Entero(int32_t(objeto.submallas.size()));
        for (const TSubmallaPBA& s : objeto.submallas) {
            Entero(s.material);
            Entero(s.tipoMaterial);
            // This share comes from the record and is not checked against the object's vertex list
            // written above.
            Entero(s.numVertices);
            Indices(s.indices);
            // Kind 3 writes the variant list whatever the version, unlike the rigid and bone
            // layouts.
            Variantes(s.variantes);
        }
    }

    // Kind 4 keeps its vertices in the groups, so the count is their sum; the sub-mesh's own
    // vertices and numVertices are not consulted.
    static int32_t VerticesSubmalla(const TSubmallaPBA& s) {
        int32_t n = 0;
        for (const TGrupoPBA& grupo : s.grupos) {
            n += int32_t(grupo.vertices.size());
        }
        return n;
    }

    void Huesos(const TObjetoPBA& objeto, int32_t version) {
        int32_t total = 0;
        for (const TSubmallaPBA& s : objeto.submallas) {
            total += VerticesSubmalla(s);
        }
        // An explicit total replaces the sum here but leaves the counts per sub-mesh alone. With
        // sub-meshes of 3 and 5 vertices, -1 writes 8 and 100 writes 100, followed in both cases
        // by 3 and 5 in their own headers.
        Entero(objeto.numVertices >= 0 ? objeto.numVertices : total);
        Entero(int32_t(objeto.submallas.size()));
        for (const TSubmallaPBA& s : objeto.submallas) {
            Entero(s.material);
            Entero(s.tipoMaterial);
            Entero(VerticesSubmalla(s));
            Indices(s.indices);
            Entero(int32_t(s.grupos.size()));
            for (const TGrupoPBA& grupo : s.grupos) {
                Nombre(grupo.hueso);
                Entero(int32_t(grupo.vertices.size()));
                for (const TVerticeHueso& v : grupo.vertices) {
                    Registro(v, sizeof(v));
                }
            }
            if (version >= kVersionVariantes) {
                Variantes(s.variantes);
            }
        }
    }

    void Animacion(const TAnimacionPBA& animacion) {
        const size_t inicio = Empezar(0x0321);
        Nombre(animacion.nombre);
        Entero(animacion.numFrames);
        Entero(int32_t(animacion.pistas.size()));
        for (const TPistaHuesoPBA& pista : animacion.pistas) {
            PistaHueso(pista);
        }
        Entero(int32_t(animacion.pistasVertices.size()));
        for (const TPistaVerticesPBA& pista : animacion.pistasVertices) {
            PistaVertices(pista);
        }
        Terminar(inicio);
    }

    void PistaHueso(const TPistaHuesoPBA& pista) {
        const size_t inicio = Empezar(0x0322);
        Entero(pista.hueso);
        // A given count changes this number alone; the keys written below are still those in
        // claves. Zero counts as given, so 0 with two keys writes 0 and then both keys.
        Entero(pista.numClaves >= 0 ? pista.numClaves : int32_t(pista.claves.size()));
        Entero(pista.tipo);
        // A rotation track stores one position for all its keys. With two keys its chunk takes 6 +
        // 12 + 12 + 2 x 20 = 70 bytes.
        if (pista.tipo == kPistaRotacion) {
            Vector(pista.posicionFija);
        }
        // Other kinds of track end after the three header numbers, even when the record holds
        // keys.
        if (pista.tipo == kPistaRotacion || pista.tipo == kPistaTransformacion) {
            for (const TClaveHueso& clave : pista.claves) {
                Palabra(clave.frame);
                Cuaternion(clave.rotacion);
                if (pista.tipo == kPistaTransformacion) {
                    Vector(clave.posicion);
                }
            }
        }
        Terminar(inicio);
    }

    void PistaVertices(const TPistaVerticesPBA& pista) {
        const size_t inicio = Empezar(0x0323);
        Entero(pista.objeto);
        Entero(int32_t(pista.numerosFrame.size()));
        Entero(pista.numVertices);
        Vector(pista.minimo);
        Vector(pista.maximo);
        // bytes must hold tamFrame bytes for every entry of numerosFrame, and numVertices must not
        // be negative, since nothing here checks the ranges copied below. With 4 vertices a frame
        // takes 12 bytes, and the second frame is bytes 12 to 23.
        const size_t tamFrame = size_t(pista.numVertices) * 3;
        for (size_t i = 0; i < pista.numerosFrame.size(); i++) {
            Entero(pista.numerosFrame[i]);
            bytes.insert(bytes.end(), pista.bytes.begin() + long(i * tamFrame),
                         pista.bytes.begin() + long((i + 1) * tamFrame));
        }
        Terminar(inicio);
    }

    std::vector<uint8_t> bytes;
};

// Uses a new writer for each call, so calls share no state.
inline std::vector<uint8_t> EscribirPBA(const TModeloPBA& modelo) {
    return CEscritorPBA().Escribir(modelo);
}

// A .ptx file: one chunk with the size, the depth and the pixels (bits / 8 bytes each).
inline std::vector<uint8_t> EscribirPTX(int32_t ancho, int32_t alto, int32_t bits,
                                        const std::vector<uint8_t>& pixeles) {
    std::vector<uint8_t> bytes;
    const auto palabra = [&bytes](uint32_t valor) {
        for (int i = 0; i < 4; i++) {
            bytes.push_back(uint8_t(valor >> (8 * i)));
        }
    };
    bytes.push_back(0x01);
    bytes.push_back(0x05);
    // The size is known beforehand, so nothing is patched later: 6 bytes of chunk header, 12 for
    // the three numbers, then the pixels. A 2 x 2 picture of 32 bits gives 6 + 12 + 16 = 34.
    palabra(uint32_t(6 + 12 + pixeles.size()));
    palabra(uint32_t(ancho));
    palabra(uint32_t(alto));
    palabra(uint32_t(bits));
    // The pixels are copied as given, without comparing their length with the width, height and
    // depth.
    bytes.insert(bytes.end(), pixeles.begin(), pixeles.end());
    return bytes;
}

}  // namespace pba
