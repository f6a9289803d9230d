// Arquivos de nota como chegam de fornecedores (nfeProc), escritos à mão a partir do leiaute
// oficial, para os testes do leitor. Os marcadores %...% são trocados pelas variantes.
#pragma once

#include <QByteArray>

namespace ArquivosFornecedor {

/// NF-e 4.00 de um distribuidor do regime normal, indentada, com protocolo: item com ST e IPI,
/// combustível com ICMS retido (ICMSST), importação com partilha (ICMSPart), serviço (ISSQN) e
/// item com desoneração, imposto seletivo e IBS/CBS. O cNF é zero e o endereço do emitente
/// não tem país. Marcadores: %VERSAO% (versão do infNFe) e %FUSO% (fuso das datas).
inline const QByteArray NFeDistribuidor = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
  <NFe>
    <infNFe Id="NFe35250311444777000161550010000045671000000000" versao="%VERSAO%">
      <ide>
        <cUF>35</cUF>
        <cNF>00000000</cNF>
        <natOp>VENDA DE MERCADORIA ADQUIRIDA</natOp>
        <mod>55</mod>
        <serie>1</serie>
        <nNF>4567</nNF>
        <dhEmi>2025-03-10T14:05:09%FUSO%</dhEmi>
        <dhSaiEnt>2025-03-10T15:30:00%FUSO%</dhSaiEnt>
        <tpNF>1</tpNF>
        <idDest>1</idDest>
        <cMunFG>3550308</cMunFG>
        <cMunFGIBS>3550308</cMunFGIBS>
        <tpImp>1</tpImp>
        <tpEmis>1</tpEmis>
        <cDV>0</cDV>
        <tpAmb>1</tpAmb>
        <finNFe>1</finNFe>
        <indFinal>0</indFinal>
        <indPres>9</indPres>
        <indIntermed>0</indIntermed>
        <procEmi>0</procEmi>
        <verProc>ERP FORNECEDOR 7.2</verProc>
      </ide>
      <emit>
        <CNPJ>11444777000161</CNPJ>
        <xNome>DISTRIBUIDORA FORNECEDORA LTDA</xNome>
        <xFant>DISTRIBUIDORA</xFant>
        <enderEmit>
          <xLgr>RUA DOS ATACADISTAS</xLgr>
          <nro>500</nro>
          <xBairro>BRAS</xBairro>
          <cMun>3550308</cMun>
          <xMun>SAO PAULO</xMun>
          <UF>SP</UF>
          <CEP>03001000</CEP>
          <fone>1132221111</fone>
        </enderEmit>
        <IE>114814878119</IE>
        <CRT>3</CRT>
      </emit>
      <dest>
        <CNPJ>11222333000181</CNPJ>
        <xNome>EMPRESA TESTE LTDA</xNome>
        <enderDest>
          <xLgr>RUA DAS FLORES</xLgr>
          <nro>100</nro>
          <xBairro>CENTRO</xBairro>
          <cMun>3550308</cMun>
          <xMun>SAO PAULO</xMun>
          <UF>SP</UF>
          <CEP>01001000</CEP>
          <cPais>1058</cPais>
          <xPais>BRASIL</xPais>
        </enderDest>
        <indIEDest>1</indIEDest>
        <IE>111111111119</IE>
        <email>compras@empresa.teste</email>
      </dest>
      <det nItem="5">
        <prod>
          <cProd>A-100</cProd>
          <cEAN>7891000315507</cEAN>
          <xProd>REFRIGERANTE LATA 350ML CX 12</xProd>
          <NCM>22021000</NCM>
          <CEST>0300700</CEST>
          <indEscala>S</indEscala>
          <CFOP>5401</CFOP>
          <uCom>CX</uCom>
          <qCom>2.0000</qCom>
          <vUnCom>48.5000000000</vUnCom>
          <vProd>97.00</vProd>
          <cEANTrib>7891000315507</cEANTrib>
          <uTrib>UN</uTrib>
          <qTrib>24.0000</qTrib>
          <vUnTrib>4.0416666667</vUnTrib>
          <indTot>1</indTot>
        </prod>
        <imposto>
          <vTotTrib>25.10</vTotTrib>
          <ICMS>
            <ICMS10>
              <orig>0</orig>
              <CST>10</CST>
              <modBC>3</modBC>
              <vBC>97.00</vBC>
              <pICMS>18.0000</pICMS>
              <vICMS>17.46</vICMS>
              <modBCST>4</modBCST>
              <pMVAST>40.0000</pMVAST>
              <vBCST>135.80</vBCST>
              <pICMSST>18.0000</pICMSST>
              <vICMSST>6.98</vICMSST>
            </ICMS10>
          </ICMS>
          <IPI>
            <cEnq>999</cEnq>
            <IPITrib>
              <CST>50</CST>
              <vBC>97.00</vBC>
              <pIPI>4.0000</pIPI>
              <vIPI>3.88</vIPI>
            </IPITrib>
          </IPI>
          <PIS>
            <PISAliq>
              <CST>01</CST>
              <vBC>97.00</vBC>
              <pPIS>1.6500</pPIS>
              <vPIS>1.60</vPIS>
            </PISAliq>
          </PIS>
          <COFINS>
            <COFINSAliq>
              <CST>01</CST>
              <vBC>97.00</vBC>
              <pCOFINS>7.6000</pCOFINS>
              <vCOFINS>7.37</vCOFINS>
            </COFINSAliq>
          </COFINS>
          <IBSCBS>
            <CST>000</CST>
            <cClassTrib>000001</cClassTrib>
            <gIBSCBS>
              <vBC>97.00</vBC>
              <gIBSUF>
                <pIBSUF>0.1000</pIBSUF>
                <vIBSUF>0.10</vIBSUF>
              </gIBSUF>
              <gIBSMun>
                <pIBSMun>0.0000</pIBSMun>
                <vIBSMun>0.00</vIBSMun>
              </gIBSMun>
              <vIBS>0.10</vIBS>
              <gCBS>
                <pCBS>0.9000</pCBS>
                <vCBS>0.87</vCBS>
              </gCBS>
            </gIBSCBS>
          </IBSCBS>
        </imposto>
      </det>
      <det nItem="7">
        <prod>
          <cProd>DIESEL-S10</cProd>
          <cEAN>SEM GTIN</cEAN>
          <xProd>OLEO DIESEL B S10</xProd>
          <NCM>27101921</NCM>
          <CFOP>5656</CFOP>
          <uCom>L</uCom>
          <qCom>1000.0000</qCom>
          <vUnCom>5.8900000000</vUnCom>
          <vProd>5890.00</vProd>
          <cEANTrib>SEM GTIN</cEANTrib>
          <uTrib>L</uTrib>
          <qTrib>1000.0000</qTrib>
          <vUnTrib>5.8900000000</vUnTrib>
          <indTot>1</indTot>
          <comb>
            <cProdANP>820101034</cProdANP>
            <descANP>OLEO DIESEL B S10 - COMUM</descANP>
            <UFCons>SP</UFCons>
          </comb>
        </prod>
        <imposto>
          <ICMS>
            <ICMSST>
              <orig>0</orig>
              <CST>60</CST>
              <vBCSTRet>5800.00</vBCSTRet>
              <vICMSSTRet>696.00</vICMSSTRet>
              <vBCSTDest>0.00</vBCSTDest>
              <vICMSSTDest>0.00</vICMSSTDest>
            </ICMSST>
          </ICMS>
          <PIS>
            <PISNT>
              <CST>04</CST>
            </PISNT>
          </PIS>
          <COFINS>
            <COFINSNT>
              <CST>04</CST>
            </COFINSNT>
          </COFINS>
        </imposto>
      </det>
      <det nItem="9">
        <prod>
          <cProd>IMP-55</cProd>
          <cEAN>SEM GTIN</cEAN>
          <xProd>FERRAMENTA IMPORTADA</xProd>
          <NCM>82055900</NCM>
          <CFOP>6102</CFOP>
          <uCom>UN</uCom>
          <qCom>10.0000</qCom>
          <vUnCom>20.0000000000</vUnCom>
          <vProd>200.00</vProd>
          <cEANTrib>SEM GTIN</cEANTrib>
          <uTrib>UN</uTrib>
          <qTrib>10.0000</qTrib>
          <vUnTrib>20.0000000000</vUnTrib>
          <indTot>1</indTot>
          <DI>
            <nDI>2412345678</nDI>
            <dDI>2025-02-20</dDI>
            <xLocDesemb>SANTOS</xLocDesemb>
            <UFDesemb>SP</UFDesemb>
            <dDesemb>2025-02-22</dDesemb>
            <tpViaTransp>1</tpViaTransp>
            <vAFRMM>12.50</vAFRMM>
            <tpIntermedio>1</tpIntermedio>
            <cExportador>EXP-001</cExportador>
            <adi>
              <nAdicao>1</nAdicao>
              <nSeqAdic>1</nSeqAdic>
              <cFabricante>FAB-77</cFabricante>
            </adi>
          </DI>
        </prod>
        <imposto>
          <ICMS>
            <ICMSPart>
              <orig>1</orig>
              <CST>10</CST>
              <modBC>3</modBC>
              <vBC>200.00</vBC>
              <pICMS>12.0000</pICMS>
              <vICMS>24.00</vICMS>
              <modBCST>4</modBCST>
              <vBCST>280.00</vBCST>
              <pICMSST>18.0000</pICMSST>
              <vICMSST>26.40</vICMSST>
              <pBCOp>100.0000</pBCOp>
              <UFST>RJ</UFST>
            </ICMSPart>
          </ICMS>
          <II>
            <vBC>180.00</vBC>
            <vDespAdu>15.00</vDespAdu>
            <vII>27.00</vII>
            <vIOF>0.00</vIOF>
          </II>
          <PIS>
            <PISNT>
              <CST>06</CST>
            </PISNT>
          </PIS>
          <COFINS>
            <COFINSNT>
              <CST>06</CST>
            </COFINSNT>
          </COFINS>
        </imposto>
      </det>
      <det nItem="11">
        <prod>
          <cProd>SRV-INST</cProd>
          <cEAN>SEM GTIN</cEAN>
          <xProd>SERVICO DE INSTALACAO</xProd>
          <NCM>00</NCM>
          <CFOP>5933</CFOP>
          <uCom>SV</uCom>
          <qCom>1.0000</qCom>
          <vUnCom>150.0000000000</vUnCom>
          <vProd>150.00</vProd>
          <cEANTrib>SEM GTIN</cEANTrib>
          <uTrib>SV</uTrib>
          <qTrib>1.0000</qTrib>
          <vUnTrib>150.0000000000</vUnTrib>
          <indTot>1</indTot>
        </prod>
        <imposto>
          <ISSQN>
            <vBC>150.00</vBC>
            <vAliq>5.0000</vAliq>
            <vISSQN>7.50</vISSQN>
            <cMunFG>3550308</cMunFG>
            <cListServ>14.01</cListServ>
            <indISS>1</indISS>
            <indIncentivo>2</indIncentivo>
          </ISSQN>
        </imposto>
      </det>
      <det nItem="13">
        <prod>
          <cProd>BEB-01</cProd>
          <cEAN>SEM GTIN</cEAN>
          <xProd>BEBIDA ACUCARADA</xProd>
          <NCM>22029900</NCM>
          <CFOP>5102</CFOP>
          <uCom>UN</uCom>
          <qCom>5.0000</qCom>
          <vUnCom>10.0000000000</vUnCom>
          <vProd>50.00</vProd>
          <cEANTrib>SEM GTIN</cEANTrib>
          <uTrib>UN</uTrib>
          <qTrib>5.0000</qTrib>
          <vUnTrib>10.0000000000</vUnTrib>
          <indTot>1</indTot>
        </prod>
        <imposto>
          <ICMS>
            <ICMS40>
              <orig>0</orig>
              <CST>40</CST>
              <vICMSDeson>9.00</vICMSDeson>
              <motDesICMS>7</motDesICMS>
              <indDeduzDeson>1</indDeduzDeson>
            </ICMS40>
          </ICMS>
          <PIS>
            <PISNT>
              <CST>07</CST>
            </PISNT>
          </PIS>
          <COFINS>
            <COFINSNT>
              <CST>07</CST>
            </COFINSNT>
          </COFINS>
          <IS>
            <CSTIS>000</CSTIS>
            <cClassTribIS>000001</cClassTribIS>
            <vBCIS>50.00</vBCIS>
            <pIS>10.00</pIS>
            <uTrib>UN</uTrib>
            <qTrib>5.0000</qTrib>
            <vIS>5.00</vIS>
          </IS>
          <IBSCBS>
            <CST>200</CST>
            <cClassTrib>200001</cClassTrib>
            <gIBSCBS>
              <vBC>50.00</vBC>
              <gIBSUF>
                <pIBSUF>0.1000</pIBSUF>
                <gRed>
                  <pRedAliq>60.0000</pRedAliq>
                  <pAliqEfet>0.0400</pAliqEfet>
                </gRed>
                <vIBSUF>0.02</vIBSUF>
              </gIBSUF>
              <gIBSMun>
                <pIBSMun>0.0000</pIBSMun>
                <vIBSMun>0.00</vIBSMun>
              </gIBSMun>
              <vIBS>0.02</vIBS>
              <gCBS>
                <pCBS>0.9000</pCBS>
                <gRed>
                  <pRedAliq>60.0000</pRedAliq>
                  <pAliqEfet>0.3600</pAliqEfet>
                </gRed>
                <vCBS>0.18</vCBS>
              </gCBS>
            </gIBSCBS>
            <gCredPresOper>
              <vBCCredPres>50.00</vBCCredPres>
              <cCredPres>01</cCredPres>
              <gCBSCredPres>
                <pCredPres>1.0000</pCredPres>
                <vCredPres>0.50</vCredPres>
              </gCBSCredPres>
            </gCredPresOper>
          </IBSCBS>
        </imposto>
      </det>
      <total>
        <ICMSTot>
          <vBC>297.00</vBC>
          <vICMS>41.46</vICMS>
          <vICMSDeson>9.00</vICMSDeson>
          <vFCP>0.00</vFCP>
          <vBCST>415.80</vBCST>
          <vST>33.38</vST>
          <vFCPST>0.00</vFCPST>
          <vFCPSTRet>0.00</vFCPSTRet>
          <vProd>6237.00</vProd>
          <vFrete>0.00</vFrete>
          <vSeg>0.00</vSeg>
          <vDesc>0.00</vDesc>
          <vII>27.00</vII>
          <vIPI>3.88</vIPI>
          <vIPIDevol>0.00</vIPIDevol>
          <vPIS>1.60</vPIS>
          <vCOFINS>7.37</vCOFINS>
          <vOutro>0.00</vOutro>
          <vNF>6424.26</vNF>
          <vTotTrib>25.10</vTotTrib>
        </ICMSTot>
        <ISSQNtot>
          <vServ>150.00</vServ>
          <vBC>150.00</vBC>
          <vISS>7.50</vISS>
          <dCompet>2025-03-10</dCompet>
          <cRegTrib>6</cRegTrib>
        </ISSQNtot>
        <ISTot>
          <vIS>5.00</vIS>
        </ISTot>
        <IBSCBSTot>
          <vBCIBSCBS>147.00</vBCIBSCBS>
          <gIBS>
            <gIBSUF>
              <vDif>0.00</vDif>
              <vDevTrib>0.00</vDevTrib>
              <vIBSUF>0.12</vIBSUF>
            </gIBSUF>
            <gIBSMun>
              <vDif>0.00</vDif>
              <vDevTrib>0.00</vDevTrib>
              <vIBSMun>0.00</vIBSMun>
            </gIBSMun>
            <vIBS>0.12</vIBS>
            <vCredPres>0.00</vCredPres>
            <vCredPresCondSus>0.00</vCredPresCondSus>
          </gIBS>
          <gCBS>
            <vDif>0.00</vDif>
            <vDevTrib>0.00</vDevTrib>
            <vCBS>1.05</vCBS>
            <vCredPres>0.50</vCredPres>
            <vCredPresCondSus>0.00</vCredPresCondSus>
          </gCBS>
        </IBSCBSTot>
        <vNFTot>6430.43</vNFTot>
      </total>
      <transp>
        <modFrete>0</modFrete>
        <transporta>
          <CNPJ>11444777000161</CNPJ>
          <xNome>DISTRIBUIDORA FORNECEDORA LTDA</xNome>
          <IE>114814878119</IE>
          <xEnder>RUA DOS ATACADISTAS, 500</xEnder>
          <xMun>SAO PAULO</xMun>
          <UF>SP</UF>
        </transporta>
        <vol>
          <qVol>3</qVol>
          <esp>CAIXA</esp>
          <pesoL>1020.500</pesoL>
          <pesoB>1050.000</pesoB>
        </vol>
      </transp>
      <cobr>
        <fat>
          <nFat>4567</nFat>
          <vOrig>6424.26</vOrig>
          <vDesc>0.00</vDesc>
          <vLiq>6424.26</vLiq>
        </fat>
        <dup>
          <nDup>001</nDup>
          <dVenc>2025-04-09</dVenc>
          <vDup>3212.13</vDup>
        </dup>
        <dup>
          <nDup>002</nDup>
          <dVenc>2025-05-09</dVenc>
          <vDup>3212.13</vDup>
        </dup>
      </cobr>
      <pag>
        <detPag>
          <indPag>1</indPag>
          <tPag>15</tPag>
          <vPag>6424.26</vPag>
        </detPag>
      </pag>
      <infAdic>
        <infCpl>PEDIDO 8812 - ENTREGA NO PERIODO DA MANHA</infCpl>
        <obsCont xCampo="Vendedor">
          <xTexto>MARCOS</xTexto>
        </obsCont>
      </infAdic>
    </infNFe>
    <Signature xmlns="http://www.w3.org/2000/09/xmldsig#">
      <SignedInfo>
        <CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>
        <SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/>
        <Reference URI="#NFe35250311444777000161550010000045671000000000">
          <Transforms>
            <Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>
            <Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>
          </Transforms>
          <DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/>
          <DigestValue>q2Tb0nWm7Vd5oJm0Jr6cB1cQH1Y=</DigestValue>
        </Reference>
      </SignedInfo>
      <SignatureValue>QXNzaW5hdHVyYSBkZSB0ZXN0ZSBkbyBmb3JuZWNlZG9y</SignatureValue>
      <KeyInfo>
        <X509Data>
          <X509Certificate>Q2VydGlmaWNhZG8gZGUgdGVzdGUgZG8gZm9ybmVjZWRvcg==</X509Certificate>
        </X509Data>
      </KeyInfo>
    </Signature>
  </NFe>
  <protNFe versao="4.00">
    <infProt>
      <tpAmb>1</tpAmb>
      <verAplic>SP_NFE_PL009_V4</verAplic>
      <chNFe>35250311444777000161550010000045671000000000</chNFe>
      <dhRecbto>2025-03-10T14:06:30%FUSO%</dhRecbto>
      <nProt>135250000123456</nProt>
      <digVal>q2Tb0nWm7Vd5oJm0Jr6cB1cQH1Y=</digVal>
      <cStat>100</cStat>
      <xMotivo>Autorizado o uso da NF-e</xMotivo>
    </infProt>
  </protNFe>
</nfeProc>
)XML";

/// NFC-e 4.00 do Simples Nacional, sem destinatário, com o QR Code em CDATA, numa linha só.
inline const QByteArray NFCeSemDestinatario =
    R"XML(<?xml version="1.0" encoding="UTF-8"?><nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><NFe><infNFe Id="NFe35250311444777000161650010000000011123456780" versao="4.00"><ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA AO CONSUMIDOR</natOp><mod>65</mod><serie>1</serie><nNF>1</nNF><dhEmi>2025-03-10T09:15:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>0</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>PDV 3.1</verProc></ide><emit><CNPJ>11444777000161</CNPJ><xNome>MERCADINHO DO BAIRRO ME</xNome><enderEmit><xLgr>RUA UM</xLgr><nro>10</nro><xBairro>VILA NOVA</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>04001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais></enderEmit><IE>114814878119</IE><CRT>1</CRT></emit><det nItem="1"><prod><cProd>77</cProd><cEAN>7891000315507</cEAN><xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd><NCM>22021000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>3.0000</qCom><vUnCom>4.5000000000</vUnCom><vProd>13.50</vProd><cEANTrib>7891000315507</cEANTrib><uTrib>UN</uTrib><qTrib>3.0000</qTrib><vUnTrib>4.5000000000</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS></imposto></det><det nItem="2"><prod><cProd>78</cProd><cEAN>SEM GTIN</cEAN><xProd>PAO FRANCES KG</xProd><NCM>19059090</NCM><CFOP>5405</CFOP><uCom>KG</uCom><qCom>0.5250</qCom><vUnCom>18.9000000000</vUnCom><vProd>9.92</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>KG</uTrib><qTrib>0.5250</qTrib><vUnTrib>18.9000000000</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>9.92</vBCSTRet><pST>18.0000</pST><vICMSSTRet>1.79</vICMSSTRet></ICMSSN500></ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS></imposto></det><total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>23.42</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>23.42</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp><pag><detPag><tPag>17</tPag><vPag>20.00</vPag></detPag><detPag><tPag>01</tPag><vPag>5.00</vPag></detPag><vTroco>1.58</vTroco></pag></infNFe><infNFeSupl><qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35250311444777000161650010000000011123456780|2|2|1|0123456789ABCDEF0123456789ABCDEF01234567]]></qrCode><urlChave>https://www.homologacao.nfce.fazenda.sp.gov.br/consulta</urlChave></infNFeSupl><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/><SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/><Reference URI="#NFe35250311444777000161650010000000011123456780"><Transforms><Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/><Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms><DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><DigestValue>bm90YSBkbyBtZXJjYWRpbmhvIQ==</DigestValue></Reference></SignedInfo><SignatureValue>QXNzaW5hdHVyYSBkbyBtZXJjYWRpbmhv</SignatureValue><KeyInfo><X509Data><X509Certificate>Q2VydGlmaWNhZG8gZG8gbWVyY2FkaW5obw==</X509Certificate></X509Data></KeyInfo></Signature></NFe><protNFe versao="4.00"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic><chNFe>35250311444777000161650010000000011123456780</chNFe><dhRecbto>2025-03-10T09:15:02-03:00</dhRecbto><nProt>135250000000077</nProt><digVal>bm90YSBkbyBtZXJjYWRpbmhvIQ==</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>)XML";

/// NF-e do leiaute 3.10 assinada, sem protocolo: datas com fuso, pagamentos direto no infNFe.
inline const QByteArray NFe310 = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<NFe xmlns="http://www.portalfiscal.inf.br/nfe">
  <infNFe Id="NFe35170811444777000161550010000003211000003219" versao="3.10">
    <ide>
      <cUF>35</cUF>
      <cNF>00000321</cNF>
      <natOp>VENDA</natOp>
      <indPag>1</indPag>
      <mod>55</mod>
      <serie>1</serie>
      <nNF>321</nNF>
      <dhEmi>2017-08-15T10:20:30-03:00</dhEmi>
      <tpNF>0</tpNF>
      <idDest>1</idDest>
      <cMunFG>3550308</cMunFG>
      <tpImp>1</tpImp>
      <tpEmis>1</tpEmis>
      <cDV>9</cDV>
      <tpAmb>1</tpAmb>
      <finNFe>1</finNFe>
      <indFinal>0</indFinal>
      <indPres>0</indPres>
      <procEmi>0</procEmi>
      <verProc>ERP ANTIGO 1.0</verProc>
    </ide>
    <emit>
      <CNPJ>11444777000161</CNPJ>
      <xNome>INDUSTRIA ANTIGA LTDA</xNome>
      <enderEmit>
        <xLgr>ESTRADA VELHA</xLgr>
        <nro>KM 5</nro>
        <xBairro>ZONA RURAL</xBairro>
        <cMun>3550308</cMun>
        <xMun>SAO PAULO</xMun>
        <UF>SP</UF>
        <CEP>05001000</CEP>
        <cPais>1058</cPais>
        <xPais>BRASIL</xPais>
      </enderEmit>
      <IE>114814878119</IE>
      <CRT>3</CRT>
    </emit>
    <dest>
      <CNPJ>11222333000181</CNPJ>
      <xNome>EMPRESA TESTE LTDA</xNome>
      <enderDest>
        <xLgr>RUA DAS FLORES</xLgr>
        <nro>100</nro>
        <xBairro>CENTRO</xBairro>
        <cMun>3550308</cMun>
        <xMun>SAO PAULO</xMun>
        <UF>SP</UF>
      </enderDest>
      <indIEDest>1</indIEDest>
      <IE>111111111119</IE>
    </dest>
    <det nItem="1">
      <prod>
        <cProd>P1</cProd>
        <cEAN/>
        <xProd>PECA DE REPOSICAO</xProd>
        <NCM>84839000</NCM>
        <CFOP>1102</CFOP>
        <uCom>UN</uCom>
        <qCom>4.0000</qCom>
        <vUnCom>25.0000000000</vUnCom>
        <vProd>100.00</vProd>
        <cEANTrib/>
        <uTrib>UN</uTrib>
        <qTrib>4.0000</qTrib>
        <vUnTrib>25.0000000000</vUnTrib>
        <indTot>1</indTot>
      </prod>
      <imposto>
        <ICMS>
          <ICMS00>
            <orig>0</orig>
            <CST>00</CST>
            <modBC>3</modBC>
            <vBC>100.00</vBC>
            <pICMS>18.00</pICMS>
            <vICMS>18.00</vICMS>
          </ICMS00>
        </ICMS>
        <IPI>
          <cEnq>999</cEnq>
          <IPINT>
            <CST>53</CST>
          </IPINT>
        </IPI>
        <PIS>
          <PISNT>
            <CST>07</CST>
          </PISNT>
        </PIS>
        <COFINS>
          <COFINSNT>
            <CST>07</CST>
          </COFINSNT>
        </COFINS>
      </imposto>
    </det>
    <total>
      <ICMSTot>
        <vBC>100.00</vBC>
        <vICMS>18.00</vICMS>
        <vICMSDeson>0.00</vICMSDeson>
        <vBCST>0.00</vBCST>
        <vST>0.00</vST>
        <vProd>100.00</vProd>
        <vFrete>0.00</vFrete>
        <vSeg>0.00</vSeg>
        <vDesc>0.00</vDesc>
        <vII>0.00</vII>
        <vIPI>0.00</vIPI>
        <vPIS>0.00</vPIS>
        <vCOFINS>0.00</vCOFINS>
        <vOutro>0.00</vOutro>
        <vNF>100.00</vNF>
      </ICMSTot>
    </total>
    <transp>
      <modFrete>9</modFrete>
    </transp>
    <pag>
      <tPag>01</tPag>
      <vPag>60.00</vPag>
    </pag>
    <pag>
      <tPag>03</tPag>
      <vPag>40.00</vPag>
    </pag>
  </infNFe>
  <Signature xmlns="http://www.w3.org/2000/09/xmldsig#">
    <SignedInfo>
      <CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>
      <SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/>
      <Reference URI="#NFe35170811444777000161550010000003211000003219">
        <Transforms>
          <Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>
          <Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>
        </Transforms>
        <DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/>
        <DigestValue>bm90YSAzLjEwIGRlIHRlc3Rl</DigestValue>
      </Reference>
    </SignedInfo>
    <SignatureValue>QXNzaW5hdHVyYSBkYSBub3RhIDMuMTA=</SignatureValue>
    <KeyInfo>
      <X509Data>
        <X509Certificate>Q2VydGlmaWNhZG8gZGEgbm90YSAzLjEw</X509Certificate>
      </X509Data>
    </KeyInfo>
  </Signature>
</NFe>
)XML";

/// NF-e do leiaute 2.00: data de emissão, data e hora de saída separadas.
inline const QByteArray NFe200 = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<NFe xmlns="http://www.portalfiscal.inf.br/nfe">
  <infNFe Id="NFe35120611444777000161550010000000991000000995" versao="2.00">
    <ide>
      <cUF>35</cUF>
      <cNF>00000099</cNF>
      <natOp>VENDA</natOp>
      <indPag>0</indPag>
      <mod>55</mod>
      <serie>1</serie>
      <nNF>99</nNF>
      <dEmi>2012-06-01</dEmi>
      <dSaiEnt>2012-06-02</dSaiEnt>
      <hSaiEnt>08:30:15</hSaiEnt>
      <tpNF>1</tpNF>
      <cMunFG>3550308</cMunFG>
      <tpImp>1</tpImp>
      <tpEmis>1</tpEmis>
      <cDV>5</cDV>
      <tpAmb>1</tpAmb>
      <finNFe>1</finNFe>
      <procEmi>0</procEmi>
      <verProc>ERP 2012</verProc>
    </ide>
    <emit>
      <CNPJ>11444777000161</CNPJ>
      <xNome>COMERCIO DE 2012 LTDA</xNome>
    </emit>
    <det nItem="1">
      <prod>
        <cProd>X</cProd>
        <xProd>PRODUTO DE 2012</xProd>
        <qCom>1.0000</qCom>
        <vProd>10.00</vProd>
      </prod>
    </det>
    <total>
      <ISSQNtot>
        <vServ>10.00</vServ>
        <vBC>10.00</vBC>
        <vISS>0.50</vISS>
        <vPIS>0.00</vPIS>
        <vCOFINS>0.00</vCOFINS>
        <dCompet>2012-06-01</dCompet>
      </ISSQNtot>
    </total>
  </infNFe>
</NFe>
)XML";

} // namespace ArquivosFornecedor
