// El paso del Rubicón: los datos que muestra el menú de campaña.
{
	*NOMBRE_MISION LTEXT_MISION_ROMANOS_01
	*DESCRIPCION LTEXT_DESC_MISION_ROMANOS_01

	// El mapa de 64 x 64 casillas: el rio baja de norte a sur y solo se cruza por el vado
	// (filas 30 a 33); el castro de los galos, al este, abre su puerta hacia el rio.
	// Los ficheros del escenario los escribe tools/generar_escenarios.
	*ESCENARIO
	{
		*VISUAL "Mapas\Romanos01\Romanos01.ter"
		*MINIMAPA "Mapas\Romanos01\Romanos01_minimapa.tga"
		*LOGICO "Mapas\Romanos01\Romanos01.log"
		*OBJETOS "Mapas\Romanos01\Romanos01.mob"
		*AGUA "Mapas\Romanos01\Romanos01.rio"
		*OLAS "Mapas\Romanos01\Romanos01.ola"
		*NIEBLA "Mapas\Romanos01\Romanos01.nie"
		*PRADERAS "Mapas\Romanos01\Romanos01.PRA"
		*MURALLAS "Mapas\Romanos01\Romanos01.mur"
		*ESQUIVABLES "Mapas\Romanos01\Romanos01.esq"
		// Los datos IA de la aldea los escribe tools/generar_datos_ia.
		*DATOS_IA "Mapas\Romanos01\Romanos01.ia"
		*SCRIPT "Misiones\Romanos\Romanos01.scr"
		*CONFIG_TERRENO TEMPLADO
	}

	*MUSICA { *TIPO "MROM" }
	*MUSICA_BATALLA { *TIPO "MBAT" }

	// Los pajaros y el viento del bosque del noroeste.
	*SONIDO
	{
		*TIPO "BOSQ"
		*POSICION 9 0 52
		*POSICION 14 0 56
		*VOLUMEN 0.8
	}

	// El humo de la choza del castro y un fuego ante su puerta.
	*SISTEMAS_PARTICULAS
	{
		*GENERADOR 51 0 46 HUMO_CHIMENEA 1.0
		*GENERADOR 40 0 40 FUEGO 1.0
	}

	// Zonas que lee el script: el vado, el patio del castro (la victoria), la explanada ante la
	// puerta y el campamento romano, que solo guia a la camara.
	*ZONA_LOGICA
	{
		*TIPO POLIGONAL
		*DATA
		{
			*POSICION 22 29
			*POSICION 29 29
			*POSICION 29 35
			*POSICION 22 35
			*NOMBRE "Vado"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO POLIGONAL
		*DATA
		{
			*POSICION 43 37
			*POSICION 55 37
			*POSICION 55 49
			*POSICION 43 49
			*NOMBRE "Castro"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 38 43
			*RADIO 4
			*NOMBRE "Puerta"
		}
	}
	*ZONA_LOGICA
	{
		*TIPO CIRCULAR
		*DATA
		{
			*CENTRO 13 13
			*RADIO 6
			*NOMBRE "Campamento"
			*ZONA_GUIA
		}
	}

	// La ronda de los vigias por la orilla este, y el camino de los refuerzos galos desde el
	// borde oriental hasta la puerta. Las esperas van en milisegundos.
	*BANCO_RUTAS
	{
		*RUTA
		{
			*NOMBRE "RondaVado"
			*ID 0x1
			*TIPO PING_PONG
			*ESCALAS
			{
				*NODO_GOTO { *ID 0 *POSICION 33 27 *TIEMPO_ESPERA 2000 }
				*NODO_GOTO { *ID 1 *POSICION 33 32 }
				*NODO_GOTO { *ID 2 *POSICION 36 38 *TIEMPO_ESPERA 1000 }
			}
		}
		*RUTA
		{
			*NOMBRE "RefuerzosCastro"
			*ID 0x2
			*TIPO NORMAL
			*ESCALAS
			{
				*NODO_GOTO { *ID 0 *POSICION 60 30 }
				*NODO_GOTO { *ID 1 *POSICION 50 30 }
				*NODO_GOTO { *ID 2 *POSICION 40 36 }
				*NODO_GOTO { *ID 3 *POSICION 39 43 *TIEMPO_ESPERA 3000 }
			}
		}
	}

	// El jugador: el centurion, un explorador con su halcon, la catapulta con su dotacion, una
	// escala de asalto, una cohorte con su medico y los arqueros.
	*CIVILIZACION
	{
		*NOMBRE "Romanos"
		*HUMANA
		*RAZA Romanos
		*COLOR 0
		*CAMARA 14 12
		*MAX_CENTURIONES 1
		*PUNTOS_HONOR_INICIAL 100
		*TROPA
		{
			*TIPO CENTURION_ROMANO
			*NOMBRE "Centurion"
			*NOMBRE_UNIDAD "Tito"
			*POSICION 12 0 14
			*ORIENTACION 0.8
			*UNIDADES 1
			*FORMACION CENTURION_ROMANO_DEFAULT
			*EXPERIENCIA_INICIAL 50
		}
		*TROPA
		{
			*TIPO EXPLORADOR_ROMANO
			*NOMBRE "Explorador"
			*POSICION 9 0 12
			*ORIENTACION 0.8
			*UNIDADES 1
			*FORMACION EXPLORADOR_ROMANO_DEFAULT
		}
		*TROPA
		{
			*TIPO CATAPULTA_ROMANA
			*NOMBRE "Catapulta"
			*POSICION 16 0 8
			*ORIENTACION 0.8
			*UNIDADES 6
			*FORMACION DOTACION_CATAPULTA
		}
		// Una escala de asalto con sus cuatro porteadores: cruzaron el rio de noche y esperan
		// escondidos al sur del castro, lejos de la ronda de los vigias, a que se les mande contra
		// la muralla; la levantan contra ella y suben al adarve.
		*TROPA
		{
			*TIPO ESCALA_ROMANA
			*NOMBRE "Escala"
			*POSICION 47.5 0 29
			*ORIENTACION 0.8
			*UNIDADES 1
			*FORMACION DOTACION_ESCALA
		}
		*TROPA
		{
			*TIPO LEGIONARIO
			*NOMBRE "PrimeraCohorte"
			*POSICION 10 0 17
			*ORIENTACION 0.8
			*UNIDADES 12
			*FORMACION LEGIONARIO_LINEA
			*ORDEN_RUTA
			{
				*POSICION 18 0 18 0
				*POSICION 21 0 28 0
				*ACTITUD_DEFENSIVA
			}
		}
		*TROPA
		{
			*TIPO SAGITARIO
			*NOMBRE "Sagitarios"
			*POSICION 15 0 16
			*ORIENTACION 0.8
			*UNIDADES 10
			*FORMACION SAGITARIO_DISPERSA
		}
		// El medico de la cohorte: la sigue al vado, cura a sus heridos y, rezando por ella, le
		// devuelve el aliento que gasto en la carrera.
		*TROPA
		{
			*TIPO MEDICO
			*NOMBRE "Medico"
			*POSICION 12 0 17
			*ORIENTACION 0.8
			*UNIDADES 1
			*FORMACION MEDICO_ROMANO_DEFAULT
		}
	}

	// Los galos del castro: el jefe en el patio, los hacheros a su lado, los arqueros de ronda
	// por las murallas (el 1 de cada punto lo pone sobre la muralla) y los vigias en el vado.
	*CIVILIZACION
	{
		*NOMBRE "Barbaros"
		*RAZA Barbaros
		*COLOR 1
		*CAMARA 49 43
		*TROPA
		{
			*TIPO JEFE_GALO
			*NOMBRE "JefeCastro"
			*POSICION 49 0 44
			*ORIENTACION 3.14
			*UNIDADES 1
			*FORMACION JEFE_GALO_DEFAULT
			*ORDEN_PROTEGER_ZONA 47 0 41
		}
		// Ocho hacheros: luchan cuerpo a cuerpo y, con mas, la cohorte no pasaria la puerta.
		*TROPA
		{
			*TIPO HACHERO_GERMANO
			*NOMBRE "GuardiaPuerta"
			*POSICION 46 0 43
			*ORIENTACION 3.14
			*UNIDADES 8
			*FORMACION HACHERO_GERMANO_DEFAULT
			*ORDEN_PROTEGER_TROPA "JefeCastro"
			*PROPIEDADES "GRUPO Defensores" "AI_PROTEGER_TROPA JefeCastro 2.0"
		}
		*TROPA
		{
			*TIPO ARQUERO_BARBARO
			*NOMBRE "ArquerosMuralla"
			*POSICION 50 0 39
			*ORIENTACION 3.14
			*UNIDADES 10
			*FORMACION ARQUERO_BARBARO_DEFAULT
			*ORDEN_PATRULLAR
			{
				*POSICION 42.5 0 38 1
				*POSICION 42.5 0 47 1
				*POSICION 49 0 49.5 1
			}
			*PROPIEDADES "GRUPO Defensores"
		}
		// Los arqueros de la torre del patio: suben a ella al empezar y tiran desde lo alto sobre
		// quien se acerque a la puerta o entre por ella.
		*TROPA
		{
			*TIPO ARQUERO_BARBARO
			*NOMBRE "ArquerosTorre"
			*POSICION 54 0 46
			*ORIENTACION 3.14
			*UNIDADES 4
			*FORMACION ARQUERO_BARBARO_DEFAULT
			*ORDEN_METER_ESTRUCTURA "TorreCastro"
		}
		*TROPA
		{
			*TIPO GUERRERO_GALO
			*NOMBRE "Vigias"
			*POSICION 34 0 30
			*ORIENTACION 3.14
			*UNIDADES 10
			*FORMACION GUERRERO_GALO_DISPERSA
			*ORDEN_PATRULLAR
			{
				*POSICION 33 0 27 0
				*POSICION 33 0 32 0
				*POSICION 36 0 38 0
			}
			*PROPIEDADES "GRUPO Vigias" "AI_MAX_MOVIMIENTO 12"
		}
		// Escudos egipcios a sueldo del jefe galo: guardan la orilla este frente al campamento
		// romano, rio por medio, y forman la tortuga cuando los sagitarios les tiran desde la otra
		// orilla. Doce: la tortuga pide nueve, y las flechas se llevan alguno antes de formarla.
		*TROPA
		{
			*TIPO INFANTERIA_PESADA
			*NOMBRE "EscudosEgipcios"
			*POSICION 33 0 17
			*ORIENTACION 3.14
			*UNIDADES 12
			*FORMACION GUARDIA_FARAON_DEFAULT
		}
	}

	// Nadie: un ariete que los galos dejaron junto al vado; quien lo dote se lo queda.
	*CIVILIZACION
	{
		*NOMBRE "Neutral"
		*NEUTRAL
		*COLOR 7
		*TROPA
		{
			*TIPO ARIETE
			*NOMBRE "ArieteAbandonado"
			*POSICION 33 0 36
			*ORIENTACION 1.57
			*UNIDADES 1
			*FORMACION DOTACION_ARIETE
		}
	}

	// Ciervos en el claro junto al bosque y lobos en la espesura.
	// La empalizada de la orilla oeste y el puente de madera que cruza el rio al norte del vado.
	*ESTRUCTURA
	{
		*DEFINICION EMPALIZADA
		*NOMBRE "Empalizada"
		*POSICION 18.5 0 20.5
	}
	*ESTRUCTURA
	{
		*DEFINICION PUENTE_MADERA
		*NOMBRE "PuenteNorte"
		*POSICION 26.5 0 44.5
	}
	// La obra de una torre de defensa junto al vado, sin nadie que la construya todavia.
	*ESTRUCTURA
	{
		*DEFINICION ANDAMIO_GENERICO
		*NOMBRE "TorreVado"
		*TIPO_CONSTRUCCION TORRE_DEFENSA
		*POSICION 29.5 0 30.5
	}

	// La aldea de la llanura, al sur del castro: sus casas, sus aldeanos y su guarnicion gala.
	// Quien la tenga entrena alli arietes.
	*ESTRUCTURA
	{
		*DEFINICION PUEBLO_GALO
		*VISUAL PUEBLO_GALO1
		*NOMBRE "Aldea"
		*POSICION 37.5 0 22.5
		*ORIENTACION 0.0
		*HABITANTES 200
		*TROPA_ESPECIAL ARIETE
		*PUNTO_SALIDA 0.0 0.0 -4.0
		*PUNTO_ANEXO 0.0 0.0 -6.5
	}
	*ESTRUCTURA
	{
		*DEFINICION GUARNICION
		*NOMBRE "GuarnicionAldea"
		*CIVILIZACION_ESTR "Barbaros"
		*PUEBLO_GUARNICION "Aldea"
		*POSICION 37.5 0 16.5
	}

	// La torre de defensa al fondo del patio, frente a la puerta: la guarnecen arqueros galos.
	*ESTRUCTURA
	{
		*DEFINICION TORRE_DEFENSA
		*NOMBRE "TorreCastro"
		*POSICION 53.5 0 43.5
		*CIVILIZACION_ESTR "Barbaros"
	}

	// El castro: su puerta al oeste, con un tejado sobre el tramo de la puerta, y el barracon
	// del patio, que entrena para los galos.
	*ESTRUCTURA
	{
		*DEFINICION PUERTA_FORTALEZA
		*NOMBRE "PuertaCastro"
		// Girada hacia fuera, su rejilla cae en las casillas 42 y 43.
		*POSICION 42.5 0 42.99
		*ORIENTACION 3.14159
	}
	*ESTRUCTURA
	{
		*DEFINICION TEJADO_PUERTA
		*NOMBRE "TejadoPuerta"
		*POSICION 42.5 0 43.0
		*ORIENTACION 3.14159
	}
	*ESTRUCTURA
	{
		*DEFINICION BARRACON
		*NOMBRE "BarraconCastro"
		*POSICION 51.5 0 39.5
		*CIVILIZACION_ESTR "Barbaros"
		*GENERADOR BARRACON
		*HABITANTES 60
		*MAX_HABITANTES 100
		*VEL_REGENERACION 4
	}

	*CRITTER { *TIPO CIERVO *POSICION 6 0 43 *ORIENTACION 0.5 }
	*CRITTER { *TIPO CIERVO *POSICION 9 0 42 *ORIENTACION 1.2 }
	*CRITTER { *TIPO CIERVO *POSICION 18 0 44 *ORIENTACION 2.0 }
	*CRITTER { *TIPO LOBO *POSICION 11 0 55 *ORIENTACION 4.0 }
	*CRITTER { *TIPO LOBO *POSICION 13 0 52 *ORIENTACION 3.5 }
	// Una ardilla junto al bosque, peces en el rio y una manada de ciervos en la pradera.
	*CRITTER { *TIPO ARDILLA *POSICION 19.5 0 50.5 *ORIENTACION 3.1 }
	*CRITTER { *TIPO PECES *POSICION 24.5 0 10.5 *ORIENTACION 1.57 }
	*CRITTER { *TIPO CIERVO_MIEDOSO *POSICION 12.5 0 21.5 *ORIENTACION 0.3 }
	*CRITTER { *TIPO CIERVO_MIEDOSO *POSICION 16.5 0 21.5 *ORIENTACION 0.8 }
	*CRITTER { *TIPO CIERVO_MIEDOSO *POSICION 12.5 0 25.5 *ORIENTACION 2.1 }
	*CRITTER { *TIPO CIERVO_MIEDOSO *POSICION 16.5 0 25.5 *ORIENTACION 1.4 }

	// La presentacion: del campamento al vado y al castro.
	*RUTA_CAMARA
	{
		*NOMBRE "Presentacion"
		*CAMARA
		{
			*NODOS 3
			*NODO 12 30 4 0
			*NODO 30 34 24 4
			*NODO 38 30 36 8
		}
		*MIRA_A
		{
			*NODOS 3
			*NODO 14 0 14 0
			*NODO 25 0 31 4
			*NODO 49 0 43 8
		}
	}
	*PUNTOS_CAMARA
	{
		*POS "Castro" 36 24 30 49 0 43
	}

	// Facil: la pista del vado y una segunda cohorte.
	*VARIANTE
	{
		*DIFICULTAD 0
		*ZONA_LOGICA
		{
			*TIPO CIRCULAR
			*DATA
			{
				*CENTRO 25 31.5
				*RADIO 3
				*NOMBRE "PistaVado"
				*ZONA_GUIA
			}
		}
		*CIVILIZACION
		{
			*NOMBRE "Romanos"
			*TROPA
			{
				*TIPO LEGIONARIO
				*NOMBRE "SegundaCohorte"
				*POSICION 8 0 12
				*ORIENTACION 0.8
				*UNIDADES 12
				*FORMACION LEGIONARIO_DEFAULT
			}
		}
	}

	// Dificil: jinetes germanos salen de las colinas a por la catapulta.
	*VARIANTE
	{
		*DIFICULTAD 2
		*CIVILIZACION
		{
			*NOMBRE "Barbaros"
			*TROPA
			{
				*TIPO JINETE_GERMANO
				*NOMBRE "Jinetes"
				*POSICION 58 0 24
				*ORIENTACION 3.9
				*UNIDADES 8
				*FORMACION JINETE_GERMANO_CUNYA
				*ORDEN_ATACAR "Catapulta"
			}
		}
	}
}
