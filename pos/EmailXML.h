// Envio por e-mail do XML da nota de uma venda ao cliente ou ao contador.
#pragma once

#include <QString>

#include <functional>

class TDIDuNFe;

/// Como o envio fala com o operador: o aviso (mensagem, título) e a janela de status (título,
/// mensagem, mostrar ou fechar). Vazios: nada é mostrado.
struct TAvisosEmail
{
    std::function<void(const QString& Mensagem, const QString& Titulo)> Informar;
    std::function<void(const QString& Titulo, const QString& Mensagem, bool Mostrar)> Status;
};

/// Envia o XML da venda (NFE_ARQUIVO) ao e-mail do cliente, com o documento impresso, pelo
/// componente de e-mail do NFe. Só com o envio ligado nos parâmetros (ou Forcar) e um servidor
/// de e-mail; sem endereço ou sem arquivo avisa e volta. Falhas do envio chegam ao chamador.
void EnviarXMLCliente(int Venda, TDIDuNFe& NFe, bool Forcar, const TAvisosEmail& Avisos);
/// O mesmo para o e-mail do contador (parâmetros), sem o documento impresso; só quando
/// EnviarEmailContador é "SIM". O inteiro não tem efeito.
void EnviarXMLContador(int Venda, TDIDuNFe& NFe, int SemEfeito, const TAvisosEmail& Avisos);
